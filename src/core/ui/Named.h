#pragma once

#include <QString>

namespace kv {

// A new widget with its object name, for look-ups and tests.
template <typename T>
T* Named(T* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

template <typename T>
T* Named(T* w, const char* name)
{
    return Named(w, QString::fromLatin1(name));
}

} // namespace kv
