#include "whatsapp.h"

#include "core/desktop.h"

namespace {
// The host is ours to choose; WhatsApp's own short click-to-chat address.
const char kWhatsAppChatAddress[] = "https://wa.me";
} // namespace

QString whatsAppNumber(const QString &phone, int options)
{
    QString digits;
    digits.reserve(phone.size());
    // By code point, so that digits outside the basic plane count too.
    for (const char32_t c : phone.toUcs4()) {
        if (c >= U'0' && c <= U'9')
            digits.append(QChar(char16_t(c)));
        else if ((options & WhatsAppAnyDecimalDigit) && QChar::category(c) == QChar::Number_DecimalDigit
                 && QChar::digitValue(c) >= 0)
            digits.append(QChar(char16_t(u'0' + QChar::digitValue(c))));
    }
    if ((options & WhatsAppDropLeadingZero) && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.size() == 10)
        return QStringLiteral("91") + digits;
    if (digits.size() < 10)
        return QString();
    return digits;
}

QString whatsAppChatAddress()
{
    return QString::fromLatin1(kWhatsAppChatAddress);
}

QUrl whatsAppChatUrl(const QString &number, const QString &message)
{
    // toPercentEncoding leaves exactly A-Z a-z 0-9 - . _ ~ and writes upper-case hex.
    const QString link = whatsAppChatAddress()
                         + QStringLiteral("/%1?text=%2")
                               .arg(number, QString::fromLatin1(QUrl::toPercentEncoding(message)));
    return QUrl(link, QUrl::TolerantMode);
}

bool openWhatsAppChat(const QString &number, const QString &message)
{
    return Desktop::openUrl(whatsAppChatUrl(number, message));
}
