/*
 * Builds the theater window's context menu once and forwards each choice through Events. The
 * top-level captions and the colour captions turn "-" into separators, and the size and colour
 * submenus hang under two top-level entries. Every triggered signal calls its handler only if that
 * handler is set. Before each Popup, call Update so the check, enable and visible states match the
 * window, because Popup runs the menu modally.
 */
#include "TheaterMenu.h"

#include <QAction>
#include <QMenu>

namespace gb {

TheaterMenu::TheaterMenu(QWidget* owner) : menu_(new QMenu(owner)) {
    // Each caption's index is its Item value, so the separators take slots 1 and 4 and items_
    // holds separator actions there.
    const char* captions[kItems] = {"コントローラー", "-", "タイトル(&T)", "鉛筆モード(&M)", "-",
                                    "サイズ(&S)",   "色(&C)", "すべて消去(&E)"};
    for (int i = 0; i < kItems; ++i) {
        if (QString(captions[i]) == "-") {
            items_[i] = menu_->addSeparator();
            continue;
        }
        items_[i] = menu_->addAction(QString::fromUtf8(captions[i]));
    }
    // Only these three top-level entries show a check mark; the others are plain commands or
    // submenu holders.
    for (int i : {int(ItemController), int(ItemTitle), int(ItemPencilMode)}) items_[i]->setCheckable(true);
    menu_->setDefaultAction(items_[ItemController]);

    // The submenu is parented to the main menu, so it is destroyed along with it.
    auto* sizeMenu = new QMenu(menu_.Get());
    const char* sizes[kPencilSizes] = {"極太(&H)", "太い(&B)", "細い(&L)", "極細(&T)"};
    for (int i = 0; i < kPencilSizes; ++i) {
        sizes_[i] = sizeMenu->addAction(QString::fromUtf8(sizes[i]));
        sizes_[i]->setCheckable(true);
        // The context object is the menu, so the connection ends when the menu goes. The handler
        // gets the row index 0 to 3.
        QObject::connect(sizes_[i], &QAction::triggered, menu_.Get(), [this, i] {
            if (Events.PencilSize) Events.PencilSize(i);
        });
    }
    items_[ItemSize]->setMenu(sizeMenu);

    auto* colourMenu = new QMenu(menu_.Get());
    // Slot 2 is a separator, so PencilColor only ever receives 0, 1, 3, 4 or 5.
    const char* colours[kPencilColours] = {"白(&W)", "黒(&K)", "-", "赤(&R)", "緑(&G)", "青(&B)"};
    for (int i = 0; i < kPencilColours; ++i) {
        if (QString(colours[i]) == "-") {
            colours_[i] = colourMenu->addSeparator();
            continue;
        }
        colours_[i] = colourMenu->addAction(QString::fromUtf8(colours[i]));
        colours_[i]->setCheckable(true);
        QObject::connect(colours_[i], &QAction::triggered, menu_.Get(), [this, i] {
            if (Events.PencilColor) Events.PencilColor(i);
        });
    }
    items_[ItemColour]->setMenu(colourMenu);

    // The handler is looked up in Events when the action fires, not when it is connected, so
    // handlers assigned after construction still take effect.
    auto forward = [this](int item, std::function<void()> EventHandlers::*handler) {
        QObject::connect(items_[item], &QAction::triggered, menu_.Get(), [this, handler] {
            if (Events.*handler) (Events.*handler)();
        });
    };
    forward(ItemController, &EventHandlers::Controller);
    forward(ItemTitle, &EventHandlers::Title);
    forward(ItemPencilMode, &EventHandlers::PencilMode);
    forward(ItemEraseAll, &EventHandlers::EraseAll);
}

TheaterMenu::~TheaterMenu() = default;

// Controller is enabled only in theater mode and Title is visible only there. Size, colour and
// erase are enabled only in pencil mode. For the sizes and colours, only the entry whose index
// equals the state is checked, so an out-of-range value, or colour 2 (the separator, which is not
// checkable), leaves none checked.
void TheaterMenu::Update(const State& state) {
    items_[ItemController]->setEnabled(state.TheaterMode);
    items_[ItemController]->setChecked(state.MainVisible);
    items_[ItemTitle]->setVisible(state.TheaterMode);
    items_[ItemTitle]->setChecked(state.ShowTitle);
    items_[ItemPencilMode]->setChecked(state.PencilMode);
    for (int i : {int(ItemSize), int(ItemColour), int(ItemEraseAll)}) items_[i]->setEnabled(state.PencilMode);
    for (int i = 0; i < kPencilSizes; ++i) sizes_[i]->setChecked(i == state.PencilSize);
    for (int i = 0; i < kPencilColours; ++i) colours_[i]->setChecked(i == state.PencilColor);
}

// exec blocks until an entry is chosen or the menu is dismissed, and the triggered handlers run
// before it returns.
void TheaterMenu::Popup(const QPoint& globalPosition) { menu_->exec(globalPosition); }

} // namespace gb
