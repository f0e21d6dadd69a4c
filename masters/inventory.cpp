/*
 * Lays out a fixed page, top to bottom: heading, search box, empty table and button. The
 * constructor does all the work through buildUi, and since no signal is connected, typing or
 * clicking changes nothing else on the page.
 */
#include "inventory.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

Inventory::Inventory(QWidget *parent)
    : QWidget(parent)
{
    buildUi();
}

Inventory::~Inventory() = default;

void Inventory::buildUi()
{
    // Constructed with this, the layout installs itself on the widget; the addWidget calls at the
    // end then set the order from top to bottom.
    auto *layout = new QVBoxLayout(this);

    auto *title = new QLabel(QStringLiteral("Inventory Management"), this);
    title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: #1e293b;"));

    auto *search = new QLineEdit(this);
    search->setPlaceholderText(QStringLiteral("Search product by name..."));
    search->setStyleSheet(
        QStringLiteral("padding: 8px; border: 1px solid #cbd5e1; border-radius: 5px;"));

    // Zero rows and five columns: the five header labels below have to match that count.
    auto *table = new QTableWidget(0, 5, this);
    table->setHorizontalHeaderLabels({QStringLiteral("Product Name"), QStringLiteral("HSN Code"),
                                      QStringLiteral("Unit Price"), QStringLiteral("Stock Qty"),
                                      QStringLiteral("Status")});
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setStyleSheet(QStringLiteral("background: white; border: 1px solid #e2e8f0;"));

    auto *update = new QPushButton(QStringLiteral("Update Stock"), this);
    update->setStyleSheet(QStringLiteral("background: #0ea5e9; color: white; padding: 10px; "
                                         "border-radius: 5px; font-weight: bold;"));

    layout->addWidget(title);
    layout->addWidget(search);
    layout->addWidget(table);
    layout->addWidget(update);
}
