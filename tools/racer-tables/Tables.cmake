# Regenerates content/Assets/Game/Table/<Name>.bytes from content/Assets/Game/Table/src/<Name>.json
# whenever a source or the compiler changes. The generated files are committed too, so the game
# also runs from a tree that was never built. Include after the tools loop has defined racer-tables.
if(TARGET racer-tables)
  if(NOT DEFINED RACER_TABLE_DIR)
    set(RACER_TABLE_DIR ${CMAKE_SOURCE_DIR}/content/Assets/Game/Table)
  endif()
  set(RACER_TABLE_OUTPUTS "")
  foreach(table Level Car UpgradePrice)
    add_custom_command(
      OUTPUT ${RACER_TABLE_DIR}/${table}.bytes
      COMMAND racer-tables compile ${RACER_TABLE_DIR}/src/${table}.json ${RACER_TABLE_DIR}/${table}.bytes
      DEPENDS racer-tables ${RACER_TABLE_DIR}/src/${table}.json
      COMMENT "Compiling table ${table}"
      VERBATIM)
    list(APPEND RACER_TABLE_OUTPUTS ${RACER_TABLE_DIR}/${table}.bytes)
  endforeach()
  add_custom_target(racer-tables-content ALL DEPENDS ${RACER_TABLE_OUTPUTS})
  # Whatever loads content waits for fresh tables.
  foreach(consumer racer game_tests integration_tests tools_tests)
    if(TARGET ${consumer})
      add_dependencies(${consumer} racer-tables-content)
    endif()
  endforeach()
endif()
