#include "maintenance/Icon.h"

// Resources of a static library are linked in only when something asks for them.
static void initMaintenanceResources() { Q_INIT_RESOURCE(maintenance); }

namespace zorvik {

QIcon programIcon() {
    static bool loaded = (initMaintenanceResources(), true);
    (void)loaded;
    QIcon icon;
    for (int size : {16, 32, 48, 256})
        icon.addFile(QString(":/zorvik/icons/zorvik-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace zorvik
