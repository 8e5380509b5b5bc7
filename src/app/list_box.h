#pragma once
// A list box whose Click is raised by the user only: a click on a row with the mouse,
// or a keyboard move of the selection. Selecting a row from code raises nothing.
#include <QListWidget>
#include <string>

class TListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TListBox(QWidget* parent = nullptr);

    // Rows as Windows-1252 text.
    void AddRow(const std::string& text);
    std::string RowText(int row) const;

signals:
    void Click();
    void DblClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
