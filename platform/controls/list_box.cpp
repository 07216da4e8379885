#include "platform/controls/list_box.h"

#include <QItemSelectionModel>
#include <QListWidget>
#include <algorithm>
#include <QSignalBlocker>

#include "platform/internal/controls/list_box_widget.h"
#include "platform/internal/qt_text.h"
#include "text/ascii_case.h"

namespace {

ListBoxWidget* List(QWidget* widget) { return dynamic_cast<ListBoxWidget*>(widget); }

// Every item of a list box is one of ours.
const ListBoxItem& Item(const ListBoxWidget* list, int row) { return *static_cast<const ListBoxItem*>(list->item(row)); }

// The first item after start, wrapping round, whose folded text passes the test.
template <class Test>
int Find(const ListBoxWidget* list, int start, const Test& test) {
    const int count = list->count();
    if (count == 0) return LB_ERR;
    const int first = (start < 0 || start >= count) ? 0 : start + 1;
    for (int n = 0; n < count; ++n) {
        const int i = (first + n) % count;
        if (test(Item(list, i).Folded())) return i;
    }
    return LB_ERR;
}

// Past the more texts added in one go, sorting them all beats placing each.
constexpr size_t kPlacedOneByOne = 16;

// The rows before `added` are in order, those from it on are new: sorts the new ones alone and
// merges them in, giving every item its merged place as its rank, so that the toolkit's sort of
// the whole list compares numbers. Comparing the texts of every row was most of the time of a
// drop onto a long list. FALSE, with nothing ranked, when the old rows are out of order (an
// InsertString put one anywhere): the texts are compared then.
bool RankMerged(ListBoxWidget* list, int added) {
    if (added == 0) return false;  // nothing to merge into: one sort it is
    const auto at = [list](int row) { return static_cast<ListBoxItem*>(list->item(row)); };
    for (int i = 1; i < added; ++i)
        if (*at(i) < *at(i - 1)) return false;
    std::vector<ListBoxItem*> fresh;
    fresh.reserve(size_t(list->count() - added));
    for (int i = added; i < list->count(); ++i) fresh.push_back(at(i));
    std::sort(fresh.begin(), fresh.end(), [](const ListBoxItem* a, const ListBoxItem* b) { return *a < *b; });
    int64_t rank = 0;
    int old = 0;
    for (ListBoxItem* item : fresh) {
        while (old < added && *at(old) < *item) at(old++)->m_rank = rank++;
        item->m_rank = rank++;
    }
    while (old < added) at(old++)->m_rank = rank++;
    return true;
}

}  // namespace

int CListBox::AddString(const std::string& text) {
    ListBoxWidget* list = List(m_widget);
    if (!list) return LB_ERR;
    const QSignalBlocker quiet(list);  // only the user's changes notify
    auto* item = new ListBoxItem(text);
    int at = list->count();
    if (list->m_sorted) {
        // After every item that does not sort after it: equal texts keep their order.
        int low = 0, high = list->count();
        while (low < high) {
            const int mid = (low + high) / 2;
            if (Item(list, mid).Folded() <= item->Folded()) low = mid + 1;
            else high = mid;
        }
        at = low;
    }
    list->insertItem(at, item);
    return at;
}

void CListBox::AddStrings(std::vector<std::string> texts) {
    ListBoxWidget* list = List(m_widget);
    if (!list) return;
    const QSignalBlocker quiet(list);  // only the user's changes notify
    if (list->m_sorted && texts.size() <= kPlacedOneByOne) {
        for (const std::string& text : texts) AddString(text);
        return;
    }
    QAbstractItemModel* model = list->model();
    if (list->m_sorted && list->count() == 0) {
        // Into an empty list the texts go in the order they will keep, sorted here where the
        // folded texts lie side by side: the toolkit's sort, which asks each item, took twice
        // as long. Equal texts stay in the order they came.
        std::vector<std::string> folded;
        folded.reserve(texts.size());
        for (const std::string& text : texts) folded.push_back(FoldedAscii(text));
        std::vector<size_t> order(texts.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&folded](size_t a, size_t b) { return folded[a] < folded[b]; });
        {
            const QSignalBlocker unheard(model);  // the view hears of them once, below
            for (const size_t i : order) list->addItem(new ListBoxItem(std::move(texts[i]), std::move(folded[i])));
        }
        emit model->layoutAboutToBeChanged();
        emit model->layoutChanged();
        return;
    }
    {
        // The view and the selection hear of the new rows once, below, not row by row: that
        // halved the cost of a long drop. The model still keeps its own indexes right.
        const QSignalBlocker unheard(model);
        for (std::string& text : texts) list->addItem(new ListBoxItem(std::move(text)));
    }
    if (list->m_sorted) {
        // By folded text, then by the order they were added in: what placing each would give.
        // The sort keeps the selection and the current item on their items.
        const bool ranked = RankMerged(list, list->count() - int(texts.size()));
        list->sortItems(Qt::AscendingOrder);
        if (ranked)
            for (int i = 0; i < list->count(); ++i) static_cast<ListBoxItem*>(list->item(i))->m_rank = -1;
    } else {
        // Rows added at the end move no row the view or the selection know.
        emit model->layoutAboutToBeChanged();
        emit model->layoutChanged();
    }
}

int CListBox::InsertString(int index, const std::string& text) {
    ListBoxWidget* list = List(m_widget);
    if (!list || index > list->count()) return LB_ERR;
    const QSignalBlocker quiet(list);  // only the user's changes notify
    const int at = index < 0 ? list->count() : index;
    list->insertItem(at, new ListBoxItem(text));
    return at;
}

int CListBox::DeleteString(int index) {
    ListBoxWidget* list = List(m_widget);
    if (!list || index < 0 || index >= list->count()) return LB_ERR;
    const QSignalBlocker quiet(list);  // only the user's changes notify
    delete list->takeItem(index);
    return list->count();
}

int CListBox::DeleteStrings(const std::vector<int>& rows) {
    ListBoxWidget* list = List(m_widget);
    if (!list) return LB_ERR;
    const int count = list->count();
    if (rows.empty()) return count;
    // Taking rows out one by one moves every row below each of them and mends every range of the
    // selection each time: minutes for a long list. The items left are put in anew instead.
    std::vector<ListBoxItem*> kept;
    kept.reserve(size_t(count));
    size_t next = 0;
    for (int i = 0; i < count; ++i) {
        while (next < rows.size() && rows[next] < i) ++next;
        if (next < rows.size() && rows[next] == i) continue;
        kept.push_back(new ListBoxItem(Item(list, i)));
    }
    const int top = GetTopIndex();
    const QSignalBlocker quiet(list);  // only the user's changes notify
    list->clear();
    QAbstractItemModel* model = list->model();
    {
        const QSignalBlocker unheard(model);  // the view hears of them once, below
        for (ListBoxItem* item : kept) list->addItem(item);
    }
    emit model->layoutAboutToBeChanged();
    emit model->layoutChanged();
    if (!kept.empty()) SetTopIndex(std::min(top, int(kept.size()) - 1));
    return int(kept.size());
}

void CListBox::ResetContent() {
    if (ListBoxWidget* list = List(m_widget)) {
        const QSignalBlocker quiet(list);
        list->clear();
    }
}

int CListBox::GetCount() const {
    ListBoxWidget* list = List(m_widget);
    return list ? list->count() : LB_ERR;
}

int CListBox::GetText(int index, std::string& out) const {
    ListBoxWidget* list = List(m_widget);
    if (!list || index < 0 || index >= list->count()) return LB_ERR;
    out = Item(list, index).m_bytes;
    return int(out.size());
}

std::string_view CListBox::TextView(int index) const {
    ListBoxWidget* list = List(m_widget);
    if (!list || index < 0 || index >= list->count()) return {};
    return Item(list, index).m_bytes;
}

std::string_view CListBox::FoldedTextView(int index) const {
    ListBoxWidget* list = List(m_widget);
    if (!list || index < 0 || index >= list->count()) return {};
    return Item(list, index).Folded();
}

bool CListBox::HoldsText(const std::string& text) const {
    ListBoxWidget* list = List(m_widget);
    if (!list) return false;
    const int count = list->count();
    if (count == 0) return false;  // a drop into an empty list folds none of its paths
    if (!list->m_sorted) {
        for (int i = 0; i < count; ++i)
            if (Item(list, i).m_bytes == text) return true;
        return false;
    }
    // The first item that does not sort before it, then each one equal to it without case.
    const std::string folded = FoldedAscii(text);
    int low = 0, high = count;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (Item(list, mid).Folded() < folded) low = mid + 1;
        else high = mid;
    }
    for (int i = low; i < count && Item(list, i).Folded() == folded; ++i)
        if (Item(list, i).m_bytes == text) return true;
    return false;
}

std::string CListBox::GetText(int index) const {
    std::string out;
    GetText(index, out);
    return out;
}

int CListBox::FindString(int start, const std::string& prefix) const {
    ListBoxWidget* list = List(m_widget);
    if (!list) return LB_ERR;
    const std::string key = FoldedAscii(prefix);
    return Find(list, start, [&key](const std::string& text) { return text.compare(0, key.size(), key) == 0; });
}

int CListBox::FindStringExact(int start, const std::string& text) const {
    ListBoxWidget* list = List(m_widget);
    if (!list) return LB_ERR;
    const std::string key = FoldedAscii(text);
    return Find(list, start, [&key](const std::string& item) { return item == key; });
}

int CListBox::GetCurSel() const {
    ListBoxWidget* list = List(m_widget);
    if (!list || list->selectionMode() != QAbstractItemView::SingleSelection) return LB_ERR;
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? LB_ERR : selected.front().row();
}

int CListBox::SetCurSel(int index) {
    ListBoxWidget* list = List(m_widget);
    if (!list) return LB_ERR;
    const QSignalBlocker quiet(list);  // only the user's changes notify
    list->clearSelection();
    if (index < 0 || index >= list->count()) return LB_ERR;
    list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    return index;
}

int CListBox::GetSel(int index) const {
    ListBoxWidget* list = List(m_widget);
    if (!list || index < 0 || index >= list->count()) return LB_ERR;
    // By row: after a sort, asking an item for its row searches the list.
    return list->selectionModel()->isRowSelected(index) ? 1 : 0;
}

int CListBox::SetSel(int index, BOOL select) {
    ListBoxWidget* list = List(m_widget);
    if (!list || index >= list->count()) return LB_ERR;
    const QSignalBlocker quiet(list);  // only the user's changes notify
    if (list->count() == 0) return 0;
    // By row, as GetSel reads it.
    QAbstractItemModel* model = list->model();
    const QItemSelection rows(model->index(index < 0 ? 0 : index, 0),
                              model->index(index < 0 ? list->count() - 1 : index, 0));
    list->selectionModel()->select(rows, select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
    return 0;
}

int CListBox::SelItemRange(BOOL select, int first, int last) {
    ListBoxWidget* list = List(m_widget);
    if (!list || first < 0 || last < first || last >= list->count()) return LB_ERR;
    const QSignalBlocker quiet(list);  // only the user's changes notify
    QAbstractItemModel* model = list->model();
    list->selectionModel()->select(QItemSelection(model->index(first, 0), model->index(last, 0)),
                                   select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
    return 0;
}

int CListBox::GetSelCount() const {
    ListBoxWidget* list = List(m_widget);
    return list ? int(list->selectionModel()->selectedIndexes().size()) : LB_ERR;
}

std::vector<int> CListBox::GetSelItems() const {
    std::vector<int> rows;
    ListBoxWidget* list = List(m_widget);
    if (!list) return rows;
    // From the selection's ranges, not row by row: asking each row (after a sort, each such
    // question searches the list) made reading 100,000 rows take seconds.
    for (const QItemSelectionRange& range : list->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int CListBox::GetSelItems(int max, int* out) const {
    const std::vector<int> rows = GetSelItems();
    int n = 0;
    for (; n < max && n < int(rows.size()); ++n) out[n] = rows[size_t(n)];
    return n;
}

int CListBox::GetCaretIndex() const {
    ListBoxWidget* list = List(m_widget);
    return list ? std::max(list->currentRow(), 0) : LB_ERR;
}

int CListBox::SetCaretIndex(int index, BOOL) {
    ListBoxWidget* list = List(m_widget);
    if (!list || index < 0 || index >= list->count()) return LB_ERR;
    const QSignalBlocker quiet(list);  // only the user's changes notify
    list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
    return 0;
}

int CListBox::GetTopIndex() const {
    ListBoxWidget* list = List(m_widget);
    if (!list || list->count() == 0) return 0;
    const QModelIndex top = list->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

int CListBox::SetTopIndex(int index) {
    ListBoxWidget* list = List(m_widget);
    if (!list || index < 0 || index >= list->count()) return LB_ERR;
    const QSignalBlocker quiet(list);  // only the user's changes notify
    list->scrollToItem(list->item(index), QAbstractItemView::PositionAtTop);
    return 0;
}
