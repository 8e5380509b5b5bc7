#include "widgets/list_box.h"

#include "widgets/win1252.h"

#include <QKeyEvent>

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) emit rowClicked();
    });
    connect(this, &QListWidget::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) emit rowDoubleClicked();
    });
}

namespace {
constexpr std::size_t kShownChars = 500;
} // namespace

QString ShownText(std::string_view text) {
    if (text.size() <= kShownChars) return toQt(text);
    return toQt(text.substr(0, kShownChars)) + QChar(0x2026);
}

void ListBox::AddRow(const std::string& text) {
    if (text.size() <= kShownChars) {
        addItem(toQt(text));
        return;
    }
    auto* row = new QListWidgetItem(ShownText(text));
    row->setData(Qt::UserRole, QByteArray::fromStdString(text));
    addItem(row);
}

int ListBox::SelectedRow() const {
    const auto items = selectedItems();
    return items.isEmpty() ? -1 : row(items.first());
}

void ListBox::RemoveRow(int row) {
    delete takeItem(row);
    clearSelection();
    setCurrentIndex(QModelIndex());
}

std::string ListBox::RowText(int row) const {
    const QListWidgetItem* it = item(row);
    if (!it) return std::string();
    const QVariant whole = it->data(Qt::UserRole);
    return whole.isValid() ? whole.toByteArray().toStdString() : fromQt(it->text());
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    // Qt makes the first row current, unselected, when the list gets the focus; the
    // first arrow key then selects that row instead of skipping it.
    const bool arrow = event->key() == Qt::Key_Down || event->key() == Qt::Key_Up;
    if (arrow && selectedItems().isEmpty() && currentRow() >= 0) {
        setCurrentRow(currentRow(), QItemSelectionModel::ClearAndSelect);
        emit rowClicked();
        return;
    }
    // A key that selects another row (arrows, Home, End, Space) is a user's click.
    const int before = SelectedRow();
    QListWidget::keyPressEvent(event);
    if (SelectedRow() != before && SelectedRow() >= 0) emit rowClicked();
}
