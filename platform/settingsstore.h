#pragma once

#include "platform/inifile.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace qv::platform {

// The stand-in for the current user's registry hive: keys are backslash paths
// ("Software\FIBC_Software\Aliases"), names match case-insensitively, values
// are strings.
class SettingsStore {
public:
    virtual ~SettingsStore();

    // Opens a key, creating it and any missing parent.
    virtual void createKey(const QString& keyPath) = 0;
    virtual bool keyExists(const QString& keyPath) const = 0;
    // The names of the key's direct subkeys.
    virtual QStringList subkeyNames(const QString& keyPath) const = 0;
    virtual QStringList valueNames(const QString& keyPath) const = 0;
    virtual bool valueExists(const QString& keyPath, const QString& name) const = 0;
    // A missing key or value reads as empty text.
    virtual QString readString(const QString& keyPath, const QString& name) const = 0;
    // Creates the key when it is missing.
    virtual void writeString(const QString& keyPath, const QString& name, const QString& value) = 0;
    virtual bool deleteValue(const QString& keyPath, const QString& name) = 0;
    // Deletes the key with all its subkeys and values; false when it was absent.
    virtual bool deleteKey(const QString& keyPath) = 0;
};

SettingsStore& settingsStore();
// Returns the previously installed store; nullptr restores the file store at
// defaultSettingsFile().
SettingsStore* setSettingsStore(SettingsStore* replacement);

// "Software\\FIBC_Software\\" and "\\Software\\\\FIBC_Software" both give
// "Software\\FIBC_Software".
QString normalizeKeyPath(const QString& keyPath);

// registry.ini under the user's application configuration folder.
QString defaultSettingsFile();

// Kept in an INI file, one section per key named by its full path, one entry
// per value. (QSettings cannot hold a key without values, splits names at '/'
// and matches case-sensitively here, so it would not behave like the hive.)
// Value names cannot contain '=' nor values line breaks: IniFileError.
class FileSettingsStore : public SettingsStore {
public:
    // Uses defaultSettingsFile() (creating its folder on first write).
    FileSettingsStore();
    explicit FileSettingsStore(const QString& filePath);

    const QString& filePath() const { return file_.path(); }

    void createKey(const QString& keyPath) override;
    bool keyExists(const QString& keyPath) const override;
    QStringList subkeyNames(const QString& keyPath) const override;
    QStringList valueNames(const QString& keyPath) const override;
    bool valueExists(const QString& keyPath, const QString& name) const override;
    QString readString(const QString& keyPath, const QString& name) const override;
    void writeString(const QString& keyPath, const QString& name, const QString& value) override;
    bool deleteValue(const QString& keyPath, const QString& name) override;
    bool deleteKey(const QString& keyPath) override;

private:
    void ensureFolder() const;

    IniFile file_;
    bool createFolder_ = false;
};

class MemorySettingsStore : public SettingsStore {
public:
    void createKey(const QString& keyPath) override;
    bool keyExists(const QString& keyPath) const override;
    QStringList subkeyNames(const QString& keyPath) const override;
    QStringList valueNames(const QString& keyPath) const override;
    bool valueExists(const QString& keyPath, const QString& name) const override;
    QString readString(const QString& keyPath, const QString& name) const override;
    void writeString(const QString& keyPath, const QString& name, const QString& value) override;
    bool deleteValue(const QString& keyPath, const QString& name) override;
    bool deleteKey(const QString& keyPath) override;

    // Every key path, in creation order.
    QStringList keyPaths() const;

private:
    struct Key {
        QString path;
        QList<QPair<QString, QString>> values;
    };
    Key* find(const QString& normalizedPath);
    const Key* find(const QString& normalizedPath) const;

    QList<Key> keys_;
};

} // namespace qv::platform
