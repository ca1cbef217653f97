/*
 * Keeps a registry-like tree of keys and string values in two ways, in an INI file and in memory.
 * Incoming key paths are normalized first, so the helpers can compare them without stray
 * backslashes. Neither store holds a real tree: both keep a flat list of full paths and derive
 * parents and children from prefixes. Writing a value creates its key and the missing parents
 * beforehand. The empty path is the root, which always exists, takes no values and cannot be
 * deleted.
 */
#include "platform/settingsstore.h"

#include "platform/service.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <stdexcept>

namespace qv::platform {

namespace {
ServiceSlot<SettingsStore, FileSettingsStore>& slot()
{
    static ServiceSlot<SettingsStore, FileSettingsStore> s;
    return s;
}

const QLatin1Char kSep('\\');

// Ignores case, as registry names do. The memory store compares value names with it too.
bool samePath(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// True when `path` is `key` itself or lies below it (the root "" holds all).
bool isAtOrUnder(const QString& path, const QString& key)
{
    // The separator is part of the prefix, so "Soft\Apple" does not count as lying under
    // "Soft\App".
    return key.isEmpty() || samePath(path, key) || path.startsWith(key + kSep, Qt::CaseInsensitive);
}

// The name of the child of `key` on the way to `path`, which lies below it.
QString childOf(const QString& path, const QString& key)
{
    // For path "A\B\C" and key "A", mid(2) skips the key and its separator, leaving "B\C", whose
    // first section is "B".
    const QString rest = key.isEmpty() ? path : path.mid(key.size() + 1);
    return rest.section(kSep, 0, 0);
}

void addChild(QStringList& names, const QString& path, const QString& key)
{
    if (samePath(path, key) || !isAtOrUnder(path, key))
        return;
    const QString child = childOf(path, key);
    // Several deeper paths lead to the same child: "A\B" and "A\b\C" both name B under A. The
    // spelling met first is kept.
    if (!names.contains(child, Qt::CaseInsensitive))
        names << child;
}

// Every key on the way to `path`, the path itself last.
QStringList pathsTo(const QString& path)
{
    // "A\B\C" gives "A", "A\B", "A\B\C", so parents get created before their children.
    QStringList out;
    const QStringList parts = path.split(kSep);
    QString walk;
    for (const QString& part : parts) {
        walk = walk.isEmpty() ? part : walk + kSep + part;
        out << walk;
    }
    return out;
}
} // namespace

SettingsStore::~SettingsStore() = default;

SettingsStore& settingsStore() { return slot().current(); }
SettingsStore* setSettingsStore(SettingsStore* replacement) { return slot().install(replacement); }

QString normalizeKeyPath(const QString& keyPath)
{
    return keyPath.split(kSep, Qt::SkipEmptyParts).join(kSep);
}

QString defaultSettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/registry.ini");
}

// --- FileSettingsStore ---------------------------------------------------

FileSettingsStore::FileSettingsStore() : file_(defaultSettingsFile()), createFolder_(true) {}

FileSettingsStore::FileSettingsStore(const QString& filePath) : file_(filePath) {}

void FileSettingsStore::ensureFolder() const
{
    // Set by the default constructor alone; with an explicit file path the caller provides the
    // folder.
    if (createFolder_)
        QDir().mkpath(QFileInfo(file_.path()).absolutePath());
}

void FileSettingsStore::createKey(const QString& keyPath)
{
    const QString key = normalizeKeyPath(keyPath);
    if (key.isEmpty())
        return;
    ensureFolder();
    // One snapshot is enough, since the paths added in the loop all differ from each other.
    const QStringList existing = file_.sections();
    for (const QString& path : pathsTo(key)) {
        if (!existing.contains(path, Qt::CaseInsensitive))
            file_.addSection(path);
    }
}

bool FileSettingsStore::keyExists(const QString& keyPath) const
{
    const QString key = normalizeKeyPath(keyPath);
    if (key.isEmpty())
        return true;
    // A section below the key is proof enough: a file holding just [A\B] still has the key "A".
    const QStringList sections = file_.sections();
    return std::any_of(sections.begin(), sections.end(), [&](const QString& s) { return isAtOrUnder(s, key); });
}

QStringList FileSettingsStore::subkeyNames(const QString& keyPath) const
{
    const QString key = normalizeKeyPath(keyPath);
    QStringList names;
    for (const QString& section : file_.sections())
        addChild(names, section, key);
    return names;
}

QStringList FileSettingsStore::valueNames(const QString& keyPath) const
{
    return file_.keys(normalizeKeyPath(keyPath));
}

bool FileSettingsStore::valueExists(const QString& keyPath, const QString& name) const
{
    return file_.contains(normalizeKeyPath(keyPath), name);
}

QString FileSettingsStore::readString(const QString& keyPath, const QString& name) const
{
    return file_.readString(normalizeKeyPath(keyPath), name);
}

void FileSettingsStore::writeString(const QString& keyPath, const QString& name, const QString& value)
{
    const QString key = normalizeKeyPath(keyPath);
    if (key.isEmpty())
        throw std::invalid_argument("values need a key below the root");
    // Called ahead of the write so that the parents get sections of their own as well.
    createKey(key);
    file_.writeString(key, name, value);
}

bool FileSettingsStore::deleteValue(const QString& keyPath, const QString& name)
{
    return file_.eraseKey(normalizeKeyPath(keyPath), name);
}

bool FileSettingsStore::deleteKey(const QString& keyPath)
{
    const QString key = normalizeKeyPath(keyPath);
    if (key.isEmpty())
        return false;
    bool removed = false;
    for (const QString& section : file_.sections()) {
        // The erase stands before "|| removed" on purpose. The other way round, the first success
        // would short-circuit the rest and leave the remaining subkeys in the file.
        if (isAtOrUnder(section, key))
            removed = file_.eraseSection(section) || removed;
    }
    return removed;
}

// --- MemorySettingsStore -------------------------------------------------

MemorySettingsStore::Key* MemorySettingsStore::find(const QString& normalizedPath)
{
    for (Key& k : keys_) {
        if (samePath(k.path, normalizedPath))
            return &k;
    }
    return nullptr;
}

const MemorySettingsStore::Key* MemorySettingsStore::find(const QString& normalizedPath) const
{
    // The cast is harmless because the other overload changes nothing; the result becomes const
    // again on return.
    return const_cast<MemorySettingsStore*>(this)->find(normalizedPath);
}

void MemorySettingsStore::createKey(const QString& keyPath)
{
    const QString key = normalizeKeyPath(keyPath);
    if (key.isEmpty())
        return;
    for (const QString& path : pathsTo(key)) {
        // Adding each missing ancestor keeps the rule that a stored key has all its parents stored
        // too. deleteKey() preserves it by removing whole subtrees.
        if (!find(path))
            keys_.append({path, {}});
    }
}

bool MemorySettingsStore::keyExists(const QString& keyPath) const
{
    const QString key = normalizeKeyPath(keyPath);
    // An exact match suffices here, unlike in the file store, because parents are always entries
    // themselves.
    return key.isEmpty() || find(key);
}

QStringList MemorySettingsStore::subkeyNames(const QString& keyPath) const
{
    const QString key = normalizeKeyPath(keyPath);
    QStringList names;
    for (const Key& k : keys_)
        addChild(names, k.path, key);
    return names;
}

QStringList MemorySettingsStore::valueNames(const QString& keyPath) const
{
    QStringList names;
    if (const Key* k = find(normalizeKeyPath(keyPath))) {
        for (const auto& v : k->values)
            names << v.first;
    }
    return names;
}

bool MemorySettingsStore::valueExists(const QString& keyPath, const QString& name) const
{
    return valueNames(keyPath).contains(name, Qt::CaseInsensitive);
}

QString MemorySettingsStore::readString(const QString& keyPath, const QString& name) const
{
    if (const Key* k = find(normalizeKeyPath(keyPath))) {
        for (const auto& v : k->values) {
            if (samePath(v.first, name))
                return v.second;
        }
    }
    return QString();
}

void MemorySettingsStore::writeString(const QString& keyPath, const QString& name, const QString& value)
{
    const QString key = normalizeKeyPath(keyPath);
    if (key.isEmpty())
        throw std::invalid_argument("values need a key below the root");
    createKey(key);
    // Looked up after createKey(), which may append to the list and so move its elements. The key
    // was just created, so the pointer cannot be null.
    Key* k = find(key);
    for (auto& v : k->values) {
        if (samePath(v.first, name)) {
            // Overwriting keeps the name's original spelling and its place in the order.
            v.second = value;
            return;
        }
    }
    k->values.append({name, value});
}

bool MemorySettingsStore::deleteValue(const QString& keyPath, const QString& name)
{
    Key* k = find(normalizeKeyPath(keyPath));
    if (!k)
        return false;
    return k->values.removeIf([&](const auto& v) { return samePath(v.first, name); }) > 0;
}

bool MemorySettingsStore::deleteKey(const QString& keyPath)
{
    const QString key = normalizeKeyPath(keyPath);
    // Without this check the empty path would match every key below and wipe the whole store.
    if (key.isEmpty())
        return false;
    return keys_.removeIf([&](const Key& k) { return isAtOrUnder(k.path, key); }) > 0;
}

QStringList MemorySettingsStore::keyPaths() const
{
    QStringList out;
    for (const Key& k : keys_)
        out << k.path;
    return out;
}

} // namespace qv::platform
