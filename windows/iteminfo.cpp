#include "windows/iteminfo.h"

ItemInfo::ItemInfo() = default;

ItemInfo::ItemInfo(const QString &text, const int &orientation) : itemText(text), itemOrientation(orientation) {}

void ItemInfo::updateZoomingFactor()
{
    itemZoom += 0.05;
    if (itemZoom > 1.0)
        itemZoom = 1.0;
}

bool ItemInfo::jobDone() const
{
    return itemAngle == 360.0 || itemZoom == 1.0;
}
