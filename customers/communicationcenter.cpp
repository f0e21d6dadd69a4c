#include "communicationcenter.h"

#include "core/placeholderpage.h"

CommunicationCenter::CommunicationCenter(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Communication Center"));
}

CommunicationCenter::~CommunicationCenter() = default;
