#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class RectTransform;
}

namespace game {

// A list that keeps scene objects only for the items in view: items are copies of a template,
// placed by data index in the moving content, shown and hidden as the content scrolls and pooled
// for reuse.
class ScrollListEnhancement : public engine::Behaviour {
public:
    enum class Layout : std::int32_t { TopToDown = 0, LeftToRight = 1 };
    struct Padding {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
    };
    // Implemented by a component on the item template's root.
    class IItem {
    public:
        virtual ~IItem() = default;
        virtual engine::RectTransform* RootRectTransform() = 0;
    };
    using ItemCallback = std::function<void(IItem*)>;
    using ItemIndexCallback = std::function<void(IItem*, int)>;

    void BindCallback(ItemCallback onCreated, ItemIndexCallback onShow, ItemIndexCallback onHide);
    // Sizes the content for `count` items (negative counts as 0) and updates the shown items at once.
    void RefreshItemCount(int count);
    // The k-th shown item, or nullptr.
    IItem* GetVisibleItem(int k) const;
    int ItemCount() const { return itemCount; }
    int CurrentItemStartIndex() const { return currentItemStartIndex; }
    int ShownCount() const { return static_cast<int>(allItems.size()); }
    std::size_t PooledCount() const { return itemPool.size(); }
    // Where the item of data index i sits in the content. Raises GameLogicException
    // "不支持的layout " + the layout name for an unknown layout.
    engine::Vector2 ItemPosition(int index) const;
    // Visible data indices for the content's current position; last < first when none.
    int FirstVisibleIndex() const;
    int LastVisibleIndex() const;
    // One update step (run every frame).
    void UpdateItems();

    engine::Vector2 itemSize{100.0f, 100.0f};
    Layout layout = Layout::TopToDown;
    Padding padding;
    float space = 0.0f;
    engine::RectTransform* scrollViewRoot = nullptr;
    engine::RectTransform* scrollContentRoot = nullptr;
    engine::RectTransform* listTemplateRectTransform = nullptr;

    static void RegisterType();

protected:
    void Awake() override;
    void Update() override;

private:
    IItem* ObtainItem();
    void ReleaseItem(IItem* item);
    void PlaceItem(IItem* item, int index) const;

    int itemCount = 0;
    std::list<IItem*> allItems;
    std::vector<IItem*> itemPool;
    int currentItemStartIndex = 0;
    ItemCallback onItemCreated;
    ItemIndexCallback onItemShow;
    ItemIndexCallback onItemHide;
};

}  // namespace game
