/*
 * Holds the file-backed and the in-memory settings store to the same behaviour, that of a registry
 * with keys, subkeys and named string values. The typed tests run once per store and get a fresh,
 * empty one from the fixture. They cover deletion, spelling and case of paths; a separate test
 * covers what only the file store can do, which is to keep its contents for a later object on the
 * same file.
 */
#include "platform/settingsstore.h"

#include "support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace qv::platform;

namespace {

const QString kAliases = QStringLiteral("Software\\FIBC_Software\\Aliases");

template <class Store>
class SettingsStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<SettingsStore> make()
    {
        // The choice is made at compile time, as only the file store takes a path. Its file lies
        // in the fixture's own folder, so nothing carries over between tests.
        if constexpr (std::is_same_v<Store, FileSettingsStore>)
            return std::make_unique<FileSettingsStore>(dir_.filePath("registry.ini"));
        else
            return std::make_unique<MemorySettingsStore>();
    }

    QTemporaryDir dir_;
};

using Stores = ::testing::Types<FileSettingsStore, MemorySettingsStore>;
TYPED_TEST_SUITE(SettingsStoreTest, Stores);

// The start-up's removal of a stale connection alias: open the aliases key
// (creating it), and when the alias is there, delete its values and then it.
TYPED_TEST(SettingsStoreTest, DeletesAnAliasWithItsValuesAndSubkeys)
{
    // The base class depends on the template parameter, so its members are found only through
    // "this->".
    auto store = this->make();
    const QString alias = kAliases + "\\Qorv_Velmora_704";
    store->writeString(alias, "DBName", "/srv/qorv/SIRKET.FDB");
    store->writeString(alias, "UserName", "SYSDBA");
    store->writeString(alias + "\\Params", "lc_ctype", "WIN1254");
    store->writeString(kAliases + "\\Baska_Program", "DBName", "/srv/baska.fdb");

    // The key already exists through the writes above; creating it again must leave its contents
    // alone.
    store->createKey(kAliases);
    const QString asked = "software\\fibc_software\\ALIASES\\qorv_velmora_704";
    ASSERT_TRUE(store->keyExists(asked));
    EXPECT_EQ(store->valueNames(asked), (QStringList{"DBName", "UserName"}));
    for (const QString& name : store->valueNames(asked))
        EXPECT_TRUE(store->deleteValue(asked, name));
    EXPECT_TRUE(store->valueNames(alias).isEmpty());
    // The subkey "Params" is still there at this point and must go together with its parent.
    EXPECT_TRUE(store->deleteKey(asked));

    EXPECT_FALSE(store->keyExists(alias));
    EXPECT_FALSE(store->keyExists(alias + "\\Params"));
    EXPECT_FALSE(store->deleteKey(alias));
    EXPECT_TRUE(store->keyExists(kAliases));
    EXPECT_EQ(store->subkeyNames(kAliases), QStringList{"Baska_Program"});
    EXPECT_EQ(store->readString(kAliases + "\\Baska_Program", "dbname"), "/srv/baska.fdb");
}

TYPED_TEST(SettingsStoreTest, KeysAndValuesMatchAnyCaseAndPathSpelling)
{
    auto store = this->make();
    EXPECT_FALSE(store->keyExists("Software"));
    EXPECT_EQ(store->readString("Software\\Yok", "x"), QString());

    // Leading, doubled and trailing backslashes are ignored, and the missing parents are created,
    // so "Software" exists afterwards too.
    store->createKey("\\Software\\\\Qorv\\Velmora\\");
    EXPECT_TRUE(store->keyExists("SOFTWARE"));
    EXPECT_TRUE(store->keyExists("software\\qorv\\velmora"));
    EXPECT_TRUE(store->valueNames("Software\\Qorv\\Velmora").isEmpty());
    EXPECT_EQ(store->subkeyNames(""), QStringList{"Software"});
    EXPECT_EQ(store->subkeyNames("Software"), QStringList{"Qorv"});

    store->writeString("Software\\Qorv", "Surum", "7.0.3");
    // This overwrites the value instead of adding a second one. The name keeps the spelling of its
    // first write, "Surum".
    store->writeString("SOFTWARE\\QORV", "SURUM", "7.0.4");
    EXPECT_EQ(store->valueNames("Software\\Qorv"), QStringList{"Surum"});
    EXPECT_EQ(store->readString("software\\qorv", "surum"), "7.0.4");
    EXPECT_TRUE(store->valueExists("Software\\Qorv", "SURUM"));
    EXPECT_FALSE(store->deleteValue("Software\\Qorv", "Yok"));
    // An empty path means the root, which can be listed but not deleted.
    EXPECT_FALSE(store->deleteKey(""));
}

TEST(FileSettingsStore, KeepsEverythingForTheNextStart)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("registry.ini");
    {
        FileSettingsStore store(file);
        store.createKey(kAliases);
        store.writeString("Software\\Qorv", "Dil", "Türkçe");
    }
    // The first store is destroyed by now, so what is read here can only come from the file.
    FileSettingsStore again(file);
    EXPECT_TRUE(again.keyExists(kAliases));
    EXPECT_EQ(again.readString("Software\\Qorv", "Dil"), "Türkçe");
    EXPECT_EQ(again.subkeyNames("Software"), (QStringList{"FIBC_Software", "Qorv"}));
}

} // namespace
