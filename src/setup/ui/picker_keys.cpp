/*
 * Gives a picker grid four keys of its own through an event filter on the search's view. F3 and F4
 * re-read the rows ordered by the current column, ascending or descending. F5 and F6 move the data
 * source to its first or last row and show it. The filter is a child of the view, so Qt deletes it
 * with the view.
 */
#include "setup/ui/picker_keys.h"

#include "store/data_source.h"
#include "store/ui/data_source_model.h"
#include "store/ui/grid_search.h"
#include "store/ui/lookup_popup.h"

#include <QKeyEvent>
#include <QTableView>

namespace lumo {

namespace {

class PickerKeys : public QObject {
public:
    explicit PickerKeys(GridSearch *search)
        : QObject(search->view())
        , m_search(search) {}

    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        const int k = key->key();
        if (k != Qt::Key_F3 && k != Qt::Key_F4 && k != Qt::Key_F5 && k != Qt::Key_F6)
            return false;
        // Accepting ShortcutOverride keeps a window shortcut on the same key from taking it; the
        // work is done on the KeyPress that follows.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        DataSource &data = m_search->source();
        if (k == Qt::Key_F3 || k == Qt::Key_F4) {
            auto *model = qobject_cast<DataSourceModel *>(m_search->view()->model());
            const QModelIndex current = m_search->view()->currentIndex();
            const QString field =
                model ? model->fieldOf(current.isValid() ? current.column() : 0) : QString();
            if (!field.isEmpty())
                m_search->reorder(field, k == Qt::Key_F4);
        } else if (k == Qt::Key_F5 ? data.moveFirst() : data.moveLast()) {
            m_search->showCurrent();
        }
        return true;
    }

private:
    GridSearch *m_search;
};

} // namespace

void installPickerKeys(GridSearch *search) {
    search->view()->installEventFilter(new PickerKeys(search));
}

void installPickerKeys(LookupPopup *popup) {
    installPickerKeys(popup->search());
}

} // namespace lumo
