#pragma once
// The watch list under the dump view: one row per watch point with its address, colour,
// name, attributes and value. Selecting a row moves the caret to the watch point; a second
// click on a name or value cell edits it in place (a value edit writes the bytes into the
// document as one undo step); the context menu changes how a value is shown, whether the
// address follows edits, or deletes the watch point. The main window hands it its list's
// notifications, owner-draw requests and context-menu commands.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <vector>

#include "editor/core/watch/WatchEntry.h"
#include "library/controls/ControlFactory.h"

class BinDump_CL;
class ControlBase_CL;
class ListView_CL;
class MainWindow_CL;

class BottomInfoTab_CL
{
public:
    enum Column : int
    {
        COLUMN_ADDRESS = 0,
        COLUMN_COLOUR = 1,
        COLUMN_NAME = 2,
        COLUMN_ATTRIBUTES = 3,
        COLUMN_VALUE = 4,
    };

    BottomInfoTab_CL(MainWindow_CL* mainWindow, BinDump_CL* view);
    virtual ~BottomInfoTab_CL();
    BottomInfoTab_CL(const BottomInfoTab_CL&) = delete;
    BottomInfoTab_CL& operator=(const BottomInfoTab_CL&) = delete;

    // Makes the list (and its hidden edit) as a child of parent; returns the list.
    HWND Create(HWND parent);
    // Rebuilds the rows from the watch points, keeping the selected row; an open edit is
    // dropped without being committed.
    void Refresh();
    // The list's notifications; a nonzero answer is the list's.
    LRESULT OnNotify(const NMHDR* header);
    // The context menu's commands (CMD_WATCHLIST_*), on the watch point the menu was opened on.
    void OnCommand(int command);
    void OnDrawItem(const DRAWITEMSTRUCT* item);
    // Selects the rows of the watch points that hold the caret and deselects the others,
    // without moving the caret.
    void FollowCaret(int64_t caret);
    // The context menu at the cursor for the selected row; its command reaches OnCommand
    // through the main window.
    void ShowContextMenu();

    HWND ListWindow() const;
    HWND EditWindow() const;
    bool IsEditing() const { return m_editing != 0; }
    // Writes the edited name or value (Enter, or a click elsewhere in the list); while the
    // editor's gate holds requests, the commit waits with them.
    void CommitEdit();
    int ContextRow() const { return m_contextRow; }

private:
    std::vector<WatchEntry_ST>* Entries() const;
    void OnItemChanged(const NMLISTVIEW* change);
    void OnClick(const NMITEMACTIVATE* click);
    void BeginEdit(int row, int column);
    // Hides the edit and forgets the clicked cell without committing.
    void DropEdit();
    void DrawCell(HDC dc, int row, int column, const RECT& rect, bool selected, bool focused);
    LRESULT OnEditMessage(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnListMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK EditHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ListHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    MainWindow_CL* m_pMainWindow;
    BinDump_CL* m_pView;
    ControlFactory_CL m_factory;
    ListView_CL* m_list = nullptr;
    ControlBase_CL* m_edit = nullptr;
    int m_contextRow = -1;
    int m_clickedRow = -1;
    int m_clickedColumn = -1;
    int32_t m_editing = 0;
    int m_editedRow = -1;
    int m_lastSelectedRow = -1;
    // The colour of each row as the last Refresh found it, for drawing.
    std::vector<size_t> m_rowColours;
    // While set, selection changes are the list's own (rebuilding, following the caret).
    int m_quiet = 0;
};
