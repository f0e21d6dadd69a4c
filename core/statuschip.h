#ifndef STATUSCHIP_H
#define STATUSCHIP_H

#include <QString>

// The sheet of a report page's small status label after a load: blue for a
// plain state, green when all is well, amber for a warning, red on failure.
enum class StatusChip { Blue, Green, Amber, Red };

QString statusChipStyle(StatusChip chip);

#endif // STATUSCHIP_H
