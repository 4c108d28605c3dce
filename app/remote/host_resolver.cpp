/*
 * Resolves a typed host: a numeric IPv4 or IPv6 string is used as it is; otherwise a blocking
 * system lookup supplies its first address.
 */
#include "host_resolver.h"

#include <QHostInfo>

std::optional<QHostAddress> SystemHostResolver::Resolve(const QString& host) {
    QHostAddress numeric;
    if (numeric.setAddress(host)) return numeric;
    const QHostInfo found = QHostInfo::fromName(host);
    if (found.error() != QHostInfo::NoError || found.addresses().isEmpty()) return std::nullopt;
    return found.addresses().front();
}
