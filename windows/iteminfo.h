#pragma once
#include <QString>

// One bubble of the animated bubble list: its text, its side and how far it
// has grown.
class ItemInfo
{
public:
    ItemInfo();
    ItemInfo(const QString &text, const int &orientation);

    void resetAngle() { itemAngle = 270.0; }
    void resetZoomingFactor() { itemZoom = 0.0; }
    // Grows by 0.05, up to full size (1.0).
    void updateZoomingFactor();
    QString getText() const { return itemText; }
    int getOrientation() const { return itemOrientation; }
    double getZoomingFactor() const { return itemZoom; }
    // Done growing (the angle never leaves 270, so: full size).
    bool jobDone() const;

private:
    QString itemText;
    int itemOrientation = 1;   // 2: right-hand side, else left
    double itemAngle = 270.0;
    double itemZoom = 0.0;
};
