#include "paymentrecord.h"

#include "core/placeholderpage.h"

PaymentRecord::PaymentRecord(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Receipts & Payments"));
}

PaymentRecord::~PaymentRecord() = default;
