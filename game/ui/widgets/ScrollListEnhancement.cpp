/*
 * Shows a long list with few scene objects by tracking a window of data indices. On each Update,
 * UpdateItems compares the content's offset with the view, releases items that left the window
 * into itemPool and obtains items for indices that entered it. Between updates allItems holds a
 * contiguous run of indices starting at currentItemStartIndex, so an item's index follows from its
 * place in the list. Call BindCallback before the first RefreshItemCount, because that call can
 * already create and show items.
 */
#include "game/ui/widgets/ScrollListEnhancement.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Exceptions.h"

namespace game {

void ScrollListEnhancement::BindCallback(ItemCallback onCreated, ItemIndexCallback onShow, ItemIndexCallback onHide) {
    onItemCreated = std::move(onCreated);
    onItemShow = std::move(onShow);
    onItemHide = std::move(onHide);
}

void ScrollListEnhancement::Awake() {
    // The template is just the source for copies, so it is hidden and does not appear among the
    // items.
    if (listTemplateRectTransform) {
        listTemplateRectTransform->gameObject()->SetActive(false);
    }
}

void ScrollListEnhancement::Update() {
    UpdateItems();
}

engine::Vector2 ScrollListEnhancement::ItemPosition(int index) const {
    const float i = static_cast<float>(index);
    switch (layout) {
        case Layout::TopToDown:
            // Y is negative because items run downwards from the content's top. With padding.top
            // 20, height 100 and space 10, index 2 sits at -(20 + 110 * 2) = -240.
            return {padding.left, -(padding.top + (space + itemSize.y) * i)};
        case Layout::LeftToRight:
            return {padding.left + (space + itemSize.x) * i, -padding.top};
    }
    throw GameLogicException("不支持的layout " + std::to_string(static_cast<int>(layout)));
}

void ScrollListEnhancement::RefreshItemCount(int count) {
    itemCount = std::max(0, count);
    if (scrollContentRoot && scrollViewRoot) {
        const engine::Rect window = scrollViewRoot->rect();
        const float n = static_cast<float>(itemCount);
        // There is one gap fewer than there are items. Without the guard, an empty list would get
        // a gap of -space and shrink the content below its padding.
        const float gaps = itemCount > 0 ? space * (n - 1.0f) : 0.0f;
        engine::Vector2 size;
        if (layout == Layout::TopToDown) {
            size = {window.width, padding.top + itemSize.y * n + gaps + padding.bottom};
        } else {
            size = {padding.left + itemSize.x * n + gaps + padding.right, window.height};
        }
        scrollContentRoot->SetSizeWithCurrentAnchors(0, size.x);
        scrollContentRoot->SetSizeWithCurrentAnchors(1, size.y);
    }
    // Items that stay in view keep their object and get no new onItemShow call, even if the
    // caller's data behind them has changed.
    UpdateItems();
}

int ScrollListEnhancement::FirstVisibleIndex() const {
    const engine::Vector2 content = scrollContentRoot ? scrollContentRoot->anchoredPosition() : engine::Vector2::zero();
    // Scrolling down raises content.y, while scrolling right lowers content.x, hence the minus
    // sign. With padding.top 20, height 100, space 10 and content.y 250, the result is floor(230 /
    // 110) = 2.
    const float index = layout == Layout::TopToDown ? std::floor((content.y - padding.top) / (itemSize.y + space))
                                                    : std::floor((-content.x - padding.left) / (itemSize.x + space));
    // std::clamp needs its upper bound to be no less than its lower one, so an empty list uses 0
    // instead of -1.
    return std::clamp(static_cast<int>(index), 0, std::max(0, itemCount - 1));
}

int ScrollListEnhancement::LastVisibleIndex() const {
    const engine::Vector2 content = scrollContentRoot ? scrollContentRoot->anchoredPosition() : engine::Vector2::zero();
    const engine::Rect window = scrollViewRoot ? scrollViewRoot->rect() : engine::Rect();
    // Rounding up on an inclusive bound can take in one item past the far edge. In the
    // FirstVisibleIndex example with a window height of 300, ceil(530 / 110) = 5, although item 5
    // starts at 570 and the window ends at 550.
    const float index = layout == Layout::TopToDown
                            ? std::ceil((content.y + window.height - padding.top) / (itemSize.y + space))
                            : std::ceil((window.width - content.x - padding.left) / (itemSize.x + space));
    // There is no lower clamp: content pulled far enough before the first item gives a negative
    // index, which makes the window empty.
    return std::min(static_cast<int>(index), itemCount - 1);
}

void ScrollListEnhancement::UpdateItems() {
    if (itemCount == 0) {
        // Counting starts at the index of the front item, so onItemHide receives data indices and
        // not list positions.
        int index = currentItemStartIndex;
        for (IItem* item : allItems) {
            if (onItemHide) {
                onItemHide(item, index);
            }
            ++index;
            ReleaseItem(item);
        }
        allItems.clear();
        return;
    }
    const int first = FirstVisibleIndex();
    const int last = LastVisibleIndex();
    int index = currentItemStartIndex;
    // Leavers are released before newcomers are obtained, so their objects can be reused in the
    // same update. The index advances on erase too, because it follows the old numbering.
    for (auto it = allItems.begin(); it != allItems.end(); ++index) {
        if (index < first || index > last) {
            if (onItemHide) {
                onItemHide(*it, index);
            }
            ReleaseItem(*it);
            it = allItems.erase(it);
        } else {
            ++it;
        }
    }
    // Items are added backwards with push_front, which keeps the run contiguous. If indices 5 to 8
    // are shown and the window becomes 3 to 6, 7 and 8 have been released above and this adds 4,
    // then 3.
    if (first < currentItemStartIndex) {
        // Starting at `last` when nothing is shown any more: a jump back shows only what is visible.
        for (int i = std::min(currentItemStartIndex - 1, last); i >= first; --i) {
            IItem* item = ObtainItem();
            PlaceItem(item, i);
            if (onItemShow) {
                onItemShow(item, i);
            }
            allItems.push_front(item);
        }
    }
    currentItemStartIndex = first;
    // Whatever is kept now starts at `first`, so the first index still lacking an item is first
    // plus the number kept.
    for (int i = first + static_cast<int>(allItems.size()); i <= last; ++i) {
        IItem* item = ObtainItem();
        PlaceItem(item, i);
        if (onItemShow) {
            onItemShow(item, i);
        }
        allItems.push_back(item);
    }
}

ScrollListEnhancement::IItem* ScrollListEnhancement::ObtainItem() {
    IItem* item = nullptr;
    if (!itemPool.empty()) {
        item = itemPool.back();
        itemPool.pop_back();
    } else {
        engine::GameObject* copy =
            engine::Instantiate(*listTemplateRectTransform->gameObject(), scrollContentRoot->transform());
        // The template was deactivated in Awake, so the copy is switched on explicitly.
        copy->SetActive(true);
        // IItem is an interface beside the component type, so it is found by a dynamic cast. The
        // search covers the copy's own components and not those of its children.
        for (const auto& component : copy->components()) {
            if ((item = dynamic_cast<IItem*>(component.get()))) {
                break;
            }
        }
        if (!item) {
            throw GameLogicException("game object " + copy->name() + " have no component: IItem");
        }
        // Runs once per new object and not on reuse from the pool, so it suits one-time setup;
        // per-index content belongs in onItemShow.
        if (onItemCreated) {
            onItemCreated(item);
        }
    }
    item->RootRectTransform()->gameObject()->SetActive(true);
    return item;
}

void ScrollListEnhancement::ReleaseItem(IItem* item) {
    // A pooled object stays in the scene, inactive, until ObtainItem activates it again.
    item->RootRectTransform()->gameObject()->SetActive(false);
    itemPool.push_back(item);
}

void ScrollListEnhancement::PlaceItem(IItem* item, int index) const {
    item->RootRectTransform()->SetAnchoredPosition(ItemPosition(index));
}

ScrollListEnhancement::IItem* ScrollListEnhancement::GetVisibleItem(int k) const {
    if (k < 0 || k >= static_cast<int>(allItems.size())) {
        return nullptr;
    }
    auto it = allItems.begin();
    std::advance(it, k);
    return *it;
}

void ScrollListEnhancement::RegisterType() {
    engine::TypeRegistry::RegisterEnum<Layout>(
        "ScrollListLayout", {{"TopToDown", Layout::TopToDown}, {"LeftToRight", Layout::LeftToRight}});
    engine::TypeRegistry::Register<Padding>("ScrollListPadding")
        .Field("left", &Padding::left)
        .Field("top", &Padding::top)
        .Field("right", &Padding::right)
        .Field("bottom", &Padding::bottom);
    engine::TypeRegistry::Register<ScrollListEnhancement>("ScrollListEnhancement")
        .Field("itemSize", &ScrollListEnhancement::itemSize)
        .Field("layout", &ScrollListEnhancement::layout)
        .Field("padding", &ScrollListEnhancement::padding)
        .Field("space", &ScrollListEnhancement::space)
        .Field("scrollViewRoot", &ScrollListEnhancement::scrollViewRoot)
        .Field("scrollContentRoot", &ScrollListEnhancement::scrollContentRoot)
        .Field("listTemplateRectTransform", &ScrollListEnhancement::listTemplateRectTransform);
}

}  // namespace game
