#ifndef WHATSAPP_H
#define WHATSAPP_H

#include <QString>
#include <QUrl>

// How a stored phone text is read for a click-to-chat link.
enum WhatsAppNumberOption {
    WhatsAppPlainDigits = 0,
    // The invoice register: one leading "0" of a local number is dropped.
    WhatsAppDropLeadingZero = 1,
    // Decimal digits of any script count, each written as its ASCII digit
    // (a link with Devanagari digits cannot be read by WhatsApp).
    WhatsAppAnyDecimalDigit = 2,
};

// The phone reduced to its digits; exactly ten digits get "91" in front,
// more than ten are used as they are, fewer than ten are refused (empty).
QString whatsAppNumber(const QString &phone, int options = WhatsAppPlainDigits);

// Our click-to-chat address; "/<number>?text=<message>" follows it.
QString whatsAppChatAddress();

// The click-to-chat link for a number and a message (UTF-8, every byte but
// the unreserved characters percent-encoded).
QUrl whatsAppChatUrl(const QString &number, const QString &message);

// Opens the chat link in the default browser through the desktop layer.
// False when the browser could not be opened.
bool openWhatsAppChat(const QString &number, const QString &message);

#endif // WHATSAPP_H
