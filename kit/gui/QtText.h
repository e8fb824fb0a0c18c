#pragma once
// The one place where the system's UTF-8 byte strings meet Qt's strings.
#include <QString>

#include <string>
#include <string_view>

namespace kit {

inline QString ToQt(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

inline std::string FromQt(const QString& s)
{
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

} // namespace kit
