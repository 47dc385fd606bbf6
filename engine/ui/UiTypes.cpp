/*
 * Describes the UI components to the type registry, giving each type a name and each setting a
 * name tied to the C++ member behind it. Properties go through a getter and a setter, so any side
 * effect of the setter also happens when a value arrives by name; fields point straight at a data
 * member. Enums are registered ahead of the component whose property uses them, and base types
 * ahead of the types that name them as base. Renaming a C++ member leaves these strings as they
 * are, so the registered names can stay stable while the code changes.
 */
#include "engine/ui/UiTypes.h"

#include "engine/assets/Texture2D.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiTypes() {
    // These five values are the layout inputs. The rectangle that Text reads through rect() is not
    // registered here.
    TypeRegistry::Register<RectTransform>("RectTransform")
        .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
        .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
        .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);

    // Each label is paired with its enumerator by name, so reordering the enum can't attach a
    // label to the wrong mode.
    TypeRegistry::RegisterEnum<RenderMode>("RenderMode", {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                                          {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera}});
    TypeRegistry::Register<Canvas>("Canvas")
        .Property("renderMode", &Canvas::renderMode, &Canvas::SetRenderMode)
        .Property("planeDistance", &Canvas::planeDistance, &Canvas::SetPlaneDistance)
        .Property("sortingOrder", &Canvas::sortingOrder, &Canvas::SetSortingOrder)
        .Property("referenceResolution", &Canvas::referenceResolution, &Canvas::SetReferenceResolution)
        .Property("matchWidthOrHeight", &Canvas::matchWidthOrHeight, &Canvas::SetMatchWidthOrHeight);
    TypeRegistry::Register<CanvasGroup>("CanvasGroup")
        .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha)
        .Property("interactable", &CanvasGroup::interactable, &CanvasGroup::SetInteractable)
        .Property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::SetBlocksRaycasts);
    // Registered by name alone, with no settings attached.
    TypeRegistry::Register<RectMask2D>("RectMask2D");

    // Color and raycastTarget are listed once here; Image and Text name Graphic as their base
    // instead of listing them again.
    TypeRegistry::Register<Graphic>("Graphic")
        .Property("color", &Graphic::color, &Graphic::SetColor)
        .Property("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget);
    // The nested enum gets the flat name "ImageType", and the matching property below is called
    // "imageType" although its accessors are type() and SetType().
    TypeRegistry::RegisterEnum<Image::Type>(
        "ImageType",
        {{"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced}, {"Filled", Image::Type::Filled}});
    TypeRegistry::RegisterEnum<Image::FillMethod>(
        "FillMethod", {{"Horizontal", Image::FillMethod::Horizontal}, {"Vertical", Image::FillMethod::Vertical}});
    TypeRegistry::Register<Image>("Image")
        .Base<Graphic>()
        .Property("sprite", &Image::sprite, &Image::SetSprite)
        .Property("imageType", &Image::type, &Image::SetType)
        .Property("border", &Image::border, &Image::SetBorder)
        .Property("borderScale", &Image::borderScale, &Image::SetBorderScale)
        .Property("fillMethod", &Image::fillMethod, &Image::SetFillMethod)
        .Property("fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin)
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .Property("preserveAspect", &Image::preserveAspect, &Image::SetPreserveAspect);
    // The labels don't depend on the enum's numbers, but Text::PopulateMesh does: it derives
    // column and row from them. A new anchor therefore has to fit the rows of three.
    TypeRegistry::RegisterEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                                          {"UpperCenter", TextAnchor::UpperCenter},
                                                          {"UpperRight", TextAnchor::UpperRight},
                                                          {"MiddleLeft", TextAnchor::MiddleLeft},
                                                          {"MiddleCenter", TextAnchor::MiddleCenter},
                                                          {"MiddleRight", TextAnchor::MiddleRight},
                                                          {"LowerLeft", TextAnchor::LowerLeft},
                                                          {"LowerCenter", TextAnchor::LowerCenter},
                                                          {"LowerRight", TextAnchor::LowerRight}});
    // "font" carries the face name, not a Font pointer. It goes through SetFontName, which also
    // clears the cached font, so a name set this way is picked up at the next lookup. The Font
    // pointer itself is not registered, as it can be found again from the name.
    TypeRegistry::Register<Text>("Text")
        .Base<Graphic>()
        .Property("text", &Text::text, &Text::SetText)
        .Property("font", &Text::fontName, &Text::SetFontName)
        .Property("fontSize", &Text::fontSize, &Text::SetFontSize)
        .Property("alignment", &Text::alignment, &Text::SetAlignment)
        .Property("wrap", &Text::wrap, &Text::SetWrap)
        .Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing)
        .Property("outlineColor", &Text::outlineColor, &Text::SetOutlineColor)
        .Property("outlineWidth", &Text::outlineWidth, &Text::SetOutlineWidth);

    // The target graphic is registered as a field, so assigning it by name writes the member
    // directly and runs no setter. The colours and the pressed scale use their accessors.
    TypeRegistry::Register<Selectable>("Selectable")
        .Property("interactable", &Selectable::interactable, &Selectable::SetInteractable)
        .Field("targetGraphic", &Selectable::targetGraphic_)
        .Property("normalColor", &Selectable::normalColor, &Selectable::SetNormalColor)
        .Property("pressedColor", &Selectable::pressedColor, &Selectable::SetPressedColor)
        .Property("disabledColor", &Selectable::disabledColor, &Selectable::SetDisabledColor)
        .Property("pressedScale", &Selectable::pressedScale, &Selectable::SetPressedScale);
    // Button adds no settings of its own here; those listed above belong to its base. Its click
    // listeners are not among them.
    TypeRegistry::Register<Button>("Button").Base<Selectable>();
    TypeRegistry::Register<EventTrigger>("EventTrigger");

    // Registered under the bare name "MovementType", without the enclosing class, so another enum
    // registered here needs a different name.
    TypeRegistry::RegisterEnum<ScrollRect::MovementType>("MovementType",
                                                         {{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                                                          {"Elastic", ScrollRect::MovementType::Elastic},
                                                          {"Clamped", ScrollRect::MovementType::Clamped}});
    // The content and viewport pointers are bound as private members, which compiles because
    // ScrollRect declares this function a friend; moving the registration to another function
    // needs a new friend declaration. Velocity and the drag state are left out: they are per-run
    // state, not settings.
    TypeRegistry::Register<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content_)
        .Field("viewport", &ScrollRect::viewport_)
        .Property("horizontal", &ScrollRect::horizontal, &ScrollRect::SetHorizontal)
        .Property("vertical", &ScrollRect::vertical, &ScrollRect::SetVertical)
        .Property("movementType", &ScrollRect::movementType, &ScrollRect::SetMovementType)
        .Property("elasticity", &ScrollRect::elasticity, &ScrollRect::SetElasticity)
        .Property("inertia", &ScrollRect::inertia, &ScrollRect::SetInertia)
        .Property("decelerationRate", &ScrollRect::decelerationRate, &ScrollRect::SetDecelerationRate)
        .Property("scrollSensitivity", &ScrollRect::scrollSensitivity, &ScrollRect::SetScrollSensitivity);
}

}  // namespace engine
