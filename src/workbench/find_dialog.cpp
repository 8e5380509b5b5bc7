#include "workbench/find_dialog.h"

#include "widgets/win1252.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FindDialog::FindDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Find"));
    auto* layout = new QGridLayout(this);
    auto* label = new QLabel(QStringLiteral("&Find:"), this);
    edtFind = new QLineEdit(this);
    edtFind->setObjectName(QStringLiteral("edtFind"));
    edtFind->setValidator(new Cp1252Validator(edtFind));
    label->setBuddy(edtFind);
    chkWholeWords = new QCheckBox(QStringLiteral("Whole &words"), this);
    chkWholeWords->setObjectName(QStringLiteral("chkWholeWords"));
    chkMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    lblResult = new QLabel(this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setTextFormat(Qt::PlainText);

    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    btnFindNext = buttons->addButton(QStringLiteral("&Next"), QDialogButtonBox::ActionRole);
    btnFindNext->setObjectName(QStringLiteral("btnFindNext"));
    btnFindNext->setDefault(true);
    btnFindPrevious = buttons->addButton(QStringLiteral("&Previous"), QDialogButtonBox::ActionRole);
    btnFindPrevious->setObjectName(QStringLiteral("btnFindPrevious"));
    btnClose = buttons->addButton(QDialogButtonBox::Close);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    layout->addWidget(label, 0, 0);
    layout->addWidget(edtFind, 0, 1);
    layout->addWidget(chkWholeWords, 1, 1);
    layout->addWidget(chkMatchCase, 2, 1);
    layout->addWidget(lblResult, 3, 0, 1, 2);
    layout->addWidget(buttons, 0, 2, 4, 1);
    layout->setColumnMinimumWidth(1, 220);

    connect(btnFindNext, &QPushButton::clicked, this, [this] { emit findRequested(true); });
    connect(btnFindPrevious, &QPushButton::clicked, this, [this] { emit findRequested(false); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtFind, &QLineEdit::textChanged, lblResult, &QLabel::clear);
}

std::string FindDialog::What() const { return fromQt(edtFind->text()); }

FindOptions FindDialog::Options() const {
    return {chkWholeWords->isChecked(), chkMatchCase->isChecked()};
}

void FindDialog::ShowResult(const QString& text) { lblResult->setText(text); }
