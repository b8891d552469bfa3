#include "app/MakerInfo.h"

#include "app/MakerConstants.h"

namespace kelvara::maker {

QString ProductName() {
    return QString::fromUtf8(kProductName);
}
QString MakerName() {
    return QString::fromUtf8(kMakerName);
}
QString ContactPerson() {
    return QString::fromUtf8(kContactPerson);
}
QString Telephone() {
    return QString::fromUtf8(kTelephone);
}
QString QqNumber() {
    return QString::fromUtf8(kQqNumber);
}
QString MailAddress() {
    return QString::fromUtf8(kMailAddress);
}
QString Version() {
    return QString::fromUtf8(kVersion);
}
QUrl HomePage() {
    return QUrl(QString::fromUtf8(kHomePage));
}
QUrl MailLink() {
    return QUrl(QStringLiteral("mailto:") + MailAddress());
}
QUrl ChatLink() {
    return QUrl(QString::fromUtf8(kChatLink).arg(QqNumber()));
}

}  // namespace kelvara::maker
