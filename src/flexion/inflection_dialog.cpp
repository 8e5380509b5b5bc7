// The inflection generator dialog, TfrmFlexion: its layout and handlers.
#include "flexion/inflection_dialog.h"

#include "flexion/flexion_rules.h"
#include "widgets/error_report.h"
#include "widgets/layout_font.h"
#include "widgets/list_box.h"
#include "widgets/message_box.h"
#include "widgets/named.h"
#include "widgets/win1252.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmFlexion* frmFlexion = nullptr;

TfrmFlexion::TfrmFlexion() {
    frmFlexion = this;
    BuildLayout();
    WireEvents();
    FormCreate();
}

TfrmFlexion::~TfrmFlexion() {
    if (frmFlexion == this) frmFlexion = nullptr;
}

void TfrmFlexion::BuildLayout() {
    setObjectName(QStringLiteral("frmFlexion"));
    setWindowTitle(QStringLiteral("Flexion"));
    setFont(LayoutFont("FreeSans", 13));
    resize(626, 285);

    client_ = new QVBoxLayout(this);
    client_->setContentsMargins(0, 0, 0, 0);
    client_->setSpacing(0);
    Label1 = Named(new QLabel(QStringLiteral("Label1"), this), "Label1");
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFixedHeight(21);
    client_->addWidget(Label1);

    Notebook1 = Named(new QTabWidget(this), "Notebook1");

    Page1 = Named(new QWidget, "Page1");
    auto* nominal = new QVBoxLayout(Page1);
    CheckBox1 = Named(new QCheckBox(QStringLiteral("Gender"), Page1), "CheckBox1");
    CheckBox1->setChecked(true);
    CheckBox2 = Named(new QCheckBox(QStringLiteral("Number"), Page1), "CheckBox2");
    CheckBox2->setChecked(true);
    ListBox1 = Named(new ListBox(Page1), "ListBox1");
    ListBox1->setFixedSize(476, 114);
    ListBox1->setAccessibleName(QStringLiteral("Nominal forms"));
    Button3 = Named(new QPushButton(QStringLiteral("OK"), Page1), "Button3");
    nominal->addWidget(CheckBox1);
    nominal->addWidget(CheckBox2);
    nominal->addWidget(ListBox1);
    nominal->addWidget(Button3, 0, Qt::AlignLeft);
    nominal->addStretch(1);
    Notebook1->addTab(Page1, QStringLiteral("Nominal"));

    Page2 = Named(new QWidget, "Page2");
    auto* verbal = new QHBoxLayout(Page2);
    GroupBox1 = Named(new QGroupBox(QStringLiteral("Tenses"), Page2), "GroupBox1");
    GroupBox1->setFixedWidth(276);
    auto* tenses = new QHBoxLayout;
    Button1 = Named(new QPushButton(QStringLiteral("Generate"), GroupBox1), "Button1");
    Button2 = Named(new QPushButton(QStringLiteral("OK"), GroupBox1), "Button2");
    tenses->addWidget(Button1);
    tenses->addWidget(Button2);
    auto* tensesColumn = new QVBoxLayout(GroupBox1);
    tensesColumn->addStretch(1);
    tensesColumn->addLayout(tenses);
    ListBox2 = Named(new ListBox(Page2), "ListBox2");
    ListBox2->setAccessibleName(QStringLiteral("Verbal forms"));
    verbal->addWidget(GroupBox1);
    verbal->addWidget(ListBox2, 1);
    Notebook1->addTab(Page2, QStringLiteral("Verbal"));
    Notebook1->setCurrentWidget(Page1);
}

void TfrmFlexion::WireEvents() {
    const auto on = GuardedConnector(this);
    on(CheckBox1, &QCheckBox::toggled, [this] { CheckBox1Change(); });
    on(CheckBox2, &QCheckBox::toggled, [this] { CheckBox1Change(); });
    on(Button1, &QPushButton::clicked, [this] { Button1Click(); });
    // Both "OK" buttons end the dialog with the result OK.
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button3, &QPushButton::clicked, this, &QDialog::accept);
    Notebook1->installEventFilter(this);
}

void TfrmFlexion::FormCreate() {
    client_->addWidget(Notebook1, 1);
    lblBaseForms = Named(new QLabel(this), "lblBaseForms");
    lblBaseForms->setTextFormat(Qt::PlainText);
    lblBaseForms->setWordWrap(true);
    lblBaseForms->setContentsMargins(6, 2, 6, 4);
    lblBaseForms->hide();
    client_->addWidget(lblBaseForms);
}

void TfrmFlexion::ShowBaseForms(const std::vector<std::string>& labels) {
    std::string line;
    for (const std::string& label : labels) (line += line.empty() ? "" : "; ") += label;
    lblBaseForms->setText(toQt(line));
    lblBaseForms->setVisible(!line.empty());
}

void TfrmFlexion::FormShow() { CheckBox1Change(); }

void TfrmFlexion::CheckBox1Change() {
    ListBox1->clear();
    for (const std::string& form :
         NominalForms(fromQt(Label1->text()), CheckBox1->isChecked(), CheckBox2->isChecked()))
        ListBox1->AddRow(form);
}

void TfrmFlexion::Button1Click() {
    const std::string word = fromQt(Label1->text());
    ShowMessage(this, toQt(MarkedWord(word)));
    // The list keeps what earlier presses appended, also across showings.
    for (const std::string& form : VerbalForms(word)) ListBox2->AddRow(form);
}

void TfrmFlexion::Notebook1ChangeBounds() {}

void TfrmFlexion::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) Guarded(this, [this] { FormShow(); })();
}

bool TfrmFlexion::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Notebook1 && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        Notebook1ChangeBounds();
    return QDialog::eventFilter(watched, event);
}
