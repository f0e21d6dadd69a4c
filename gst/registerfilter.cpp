/*
 * Lays out the row of filter inputs in a card that already exists, and handles the customer
 * entries of its combo box. The builder hands back plain pointers to widgets parented to the card,
 * connects no signals and sets no dates. Filling and checking the customer list apply the same
 * skip and trim rules, so a change to one must be made in the other.
 */
#include "registerfilter.h"

#include "core/pagewidgets.h"
#include "core/pickerwidth.h"
#include "masters/partyrecords.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QDateEdit *dateEdit(const QString &objectName, QWidget *parent, int height)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(objectName);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setAlignment(Qt::AlignCenter);
    edit->setMinimumWidth(128);
    edit->setMinimumHeight(height);
    return edit;
}

} // namespace

RegisterFilter buildRegisterFilter(QFrame *card, const RegisterFilterLook &look)
{
    RegisterFilter f;
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("filterGrid"));
    grid->setHorizontalSpacing(12);
    const QStringList captions{QStringLiteral("From Date"), QStringLiteral("To Date"),
                               QStringLiteral("Customer"), QStringLiteral("Current Filter")};
    // A caption list that is too short gives an empty object name, not an out-of-range read.
    for (int c = 0; c < captions.size(); ++c)
        grid->addWidget(namedLabel(look.captionNames.value(c), captions[c], card), 0, c);
    f.dateFrom = dateEdit(QStringLiteral("dateFrom"), card, look.fieldHeight);
    f.dateTo = dateEdit(QStringLiteral("dateTo"), card, look.fieldHeight);
    f.customer = new QComboBox(card);
    f.customer->setObjectName(QStringLiteral("cmbCustFilter"));
    f.customer->setMinimumHeight(look.fieldHeight);
    f.customer->setMinimumWidth(200);
    f.customerWidth = new PickerWidth(f.customer);
    f.summary = namedLabel(QStringLiteral("lblFilterSummary"), look.summaryText, card);
    f.summary->setWordWrap(true);
    f.refresh = namedButton(QStringLiteral("btnFetchReport"), QStringLiteral("Refresh Report"), card,
                            look.refreshSize);
    // A width of 150 is capped at 170, while 190 keeps its own 190.
    f.refresh->setMaximumWidth(qMax(170, look.refreshSize.width()));
    grid->addWidget(f.dateFrom, 1, 0);
    grid->addWidget(f.dateTo, 1, 1);
    grid->addWidget(f.customer, 1, 2);
    grid->addWidget(f.summary, 1, 3);
    grid->addWidget(f.refresh, 1, 4);
    grid->setColumnStretch(3, 1);
    // The card needs a QVBoxLayout beforehand, or the grid is not placed.
    if (auto *layout = qobject_cast<QVBoxLayout *>(card->layout()))
        layout->addLayout(grid);
    return f;
}

// Only appends: row 0 has to be there already, and a second call without clearing doubles the
// names.
void fillCustomerFilter(QComboBox *combo, const QList<PartyChoice> &customers)
{
    for (const PartyChoice &c : customers) {
        const QString name = c.name.trimmed();
        if (c.id > 0 && !name.isEmpty())
            combo->addItem(name, c.id);
    }
}

// Row 0 is not compared. With ids 5, 0 and 7, all named, id 0 is skipped, so rows 1 and 2 must
// match and the count must be 3.
bool customerFilterLists(const QComboBox *combo, const QList<PartyChoice> &customers)
{
    int row = 1;
    for (const PartyChoice &c : customers) {
        const QString name = c.name.trimmed();
        if (c.id <= 0 || name.isEmpty())
            continue;
        if (row >= combo->count() || combo->itemText(row) != name || combo->itemData(row) != QVariant(c.id))
            return false;
        ++row;
    }
    // Catches leftover entries after the last match; an empty combo fails too, as 1 is not 0.
    return row == combo->count();
}
