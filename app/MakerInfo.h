#pragma once
// The maker's details as QStrings and addresses, built from the configured constants.
#include <QString>
#include <QUrl>

namespace kelvara::maker {

QString ProductName();
QString MakerName();
QString ContactPerson();
QString Telephone();
QString QqNumber();
QString MailAddress();
QString Version();  // "1.0.0"
QUrl HomePage();
QUrl MailLink();  // mailto: the support address
QUrl ChatLink();  // a chat with the support QQ account

}  // namespace kelvara::maker
