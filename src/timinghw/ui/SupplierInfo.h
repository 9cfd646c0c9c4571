#pragma once

#include <QImage>
#include <QString>

class QBoxLayout;
class QLabel;
class QWidget;

namespace kv {

class TLinkLabel;

// The web pages of the timing hardware's makers shown in the editors.
inline constexpr const char* kRacecontrolMakerAddress = "https://korvane.example/racecontrol";
inline constexpr const char* kOutputSupplierAddress = "https://korvane.example/signal-outputs";

// Pictures of the hardware, drawn here so nothing has to be shipped.
// A lap-counting box: housing, four lane sockets, a serial plug.
QImage DrawRacecontrolBoxPicture();
// An output interface: a parallel-port plug and a row of relays.
QImage DrawOutputInterfacePicture();

// The information block of a timing hardware editor: the picture, the
// caption ("Information:") and the maker's address, which a click opens.
struct TSupplierInfo {
    QLabel* Caption = nullptr;
    TLinkLabel* Link = nullptr;
    QLabel* Picture = nullptr;
    QBoxLayout* Layout = nullptr;
};
TSupplierInfo MakeSupplierInfo(QWidget* parent, const QString& address, const QImage& picture);
// The caption's text in the current language.
QString SupplierInfoCaption();

} // namespace kv
