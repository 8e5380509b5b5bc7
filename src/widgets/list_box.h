#pragma once
// A list box whose Click is raised by the user only: a click on a row with the mouse,
// or a keyboard move of the selection. Selecting a row from code raises nothing.
#include <QListWidget>
#include <string>
#include <string_view>

// A text as a widget shows it: a very long one is cut after its first 500 characters,
// with an ellipsis.
QString ShownText(std::string_view text);

class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    // Rows as Windows-1252 text. A very long row shows its beginning only (a list
    // row of many megabytes would take Qt seconds to measure); RowText is whole.
    void AddRow(const std::string& text);
    std::string RowText(int row) const;
    // The selected row, or -1 when none is selected.
    int SelectedRow() const;
    // Deletes the row and leaves no row selected, so that a command on the selection
    // pressed again finds none (Qt would select the next row).
    void RemoveRow(int row);

signals:
    void rowClicked();
    void rowDoubleClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
