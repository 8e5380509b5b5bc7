#pragma once
// Access keys that two captions of one window share. Qt takes a shared key as
// ambiguous and presses nothing on the first press (each later press only moves the
// focus on), so the key is given to one control here: the one in the area that holds
// the keyboard focus, whose underlined letter the user is looking at.
#include <QList>
#include <QObject>

class QAbstractButton;
class QWidget;

// The controls that own their access keys while the focus is inside `area`.
struct AccessKeyArea {
    QWidget* area;
    QList<QAbstractButton*> owners;
};

class SharedAccessKeys : public QObject {
public:
    // window: the keys act while the focus is in it. areas: the innermost first; the
    // window itself may be the last, for the keys that hold wherever the focus is. A key
    // goes to the owner (the letter after "&" in its caption, read at each press) in the
    // first area around the focus that has one; a disabled owner takes the key and does
    // nothing, as its own shortcut would.
    SharedAccessKeys(QWidget* window, QList<AccessKeyArea> areas);
    ~SharedAccessKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton* OwnerOf(QObject* receiver, QEvent* event) const;

    QWidget* window_;
    QList<AccessKeyArea> areas_;
};
