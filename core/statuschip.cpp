/*
 * Maps each chip state to a complete Qt style sheet string; the four share box, padding and weight
 * and differ only in text, background and border colour.
 */
#include "statuschip.h"

QString statusChipStyle(StatusChip chip)
{
    switch (chip) {
    case StatusChip::Green:
        return QStringLiteral("color:#07883b;background:#ecfdf3;border:1px solid #abefc6;border-radius:8px;"
                              "padding:6px 10px;font-weight:700;");
    case StatusChip::Amber:
        return QStringLiteral("color:#b54708;background:#fffaeb;border:1px solid #fedf89;border-radius:8px;"
                              "padding:6px 10px;font-weight:700;");
    case StatusChip::Red:
        return QStringLiteral("color:#b42318;background:#fff1f0;border:1px solid #fecdca;border-radius:8px;"
                              "padding:6px 10px;font-weight:700;");
    // Blue leaves the switch for the return below, which also serves a value outside the enum.
    case StatusChip::Blue:
        break;
    }
    return QStringLiteral("color:#2463d4;background:#eaf2ff;border:1px solid #cfe0ff;border-radius:8px;"
                          "padding:6px 10px;font-weight:700;");
}
