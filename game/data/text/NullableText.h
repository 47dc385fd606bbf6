#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// A borrowed UTF-8 text that may be null, for functions that treat null apart from empty.
// Converts implicitly from literals, std::string, std::string_view, std::optional<std::string>,
// nullptr and std::nullopt; a null `const char*` is null (never read). Borrowed: keep the source
// alive while this is in use.
class NullableText {
public:
    constexpr NullableText() noexcept = default;
    constexpr NullableText(std::nullptr_t) noexcept {}
    constexpr NullableText(std::nullopt_t) noexcept {}
    constexpr NullableText(const char* text) noexcept
        : view(text != nullptr ? std::string_view(text) : std::string_view()), isNull(text == nullptr) {}
    constexpr NullableText(std::string_view text) noexcept : view(text), isNull(false) {}
    NullableText(const std::string& text) noexcept : view(text), isNull(false) {}
    NullableText(const std::optional<std::string>& text) noexcept
        : view(text ? std::string_view(*text) : std::string_view()), isNull(!text) {}
    constexpr NullableText(const std::optional<std::string_view>& text) noexcept
        : view(text.value_or(std::string_view())), isNull(!text) {}

    constexpr bool IsNull() const noexcept { return isNull; }
    constexpr bool IsNullOrEmpty() const noexcept { return isNull || view.empty(); }
    // The text; empty when null.
    constexpr std::string_view View() const noexcept { return view; }
    std::optional<std::string> ToOptional() const {
        return isNull ? std::nullopt : std::optional<std::string>(std::string(view));
    }
    // The text, or ArgumentNullException naming `paramName` when null.
    std::string_view Require(const char* paramName) const;

private:
    std::string_view view;
    bool isNull = true;
};

}  // namespace game
