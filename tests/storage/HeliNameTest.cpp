/*
 * Checks how the current helicopter's name is read from settings/Field.txt, which names are
 * refused in favour of Logo600, and that the longest accepted name still works as a file name.
 */
#include <gtest/gtest.h>

#include "flight/GyroGainsFile.h"
#include "flight/HeliProfile.h"
#include "storage/HeliName.h"
#include "support/TestSupport.h"

namespace {

class HeliNameTest : public testsupport::DataDirTest {};

TEST_F(HeliNameTest, MissingFileOrKeyGivesLogo600)
{
    EXPECT_EQ(readHeliName(), "Logo600");
    dir.write("settings/Field.txt", "field=1\n");
    EXPECT_EQ(readHeliName(), "Logo600");
    dir.write("settings/Field.txt", "heliName=Goblin380\n");
    EXPECT_EQ(readHeliName(), "Goblin380");
}

TEST_F(HeliNameTest, NamesThatAreNoPlainFileNameAreRejected)
{
    // The name becomes part of file names under settings/Helis, so separators, dots, blanks and
    // non-ASCII letters are refused.
    for (const char* bad : {"../Field", "a/b", "a\\b", "..", "Logo.600", "Logo 600", "", "caf\xC3\xA9", "x\ty"}) {
        dir.write("settings/Field.txt", std::string("heliName=") + bad + "\n");
        log.clear();
        EXPECT_EQ(readHeliName(), "Logo600") << bad;
        EXPECT_TRUE(log.containsSubstring("is not a valid helicopter name")) << bad;
    }
    EXPECT_TRUE(isValidHeliName("My_Heli-2"));
}

TEST_F(HeliNameTest, TheLongestNameSavesItsProfileAndGains)
{
    const std::string longest(maxHeliNameLength, 'L');
    dir.write("settings/Field.txt", "heliName=" + longest + "\n");
    EXPECT_EQ(readHeliName(), longest);
    HeliProfile::defaults().save(longest);
    // The gains file adds "_FBL" to the name, so the length limit has to leave room for that as
    // well.
    GyroGainsFile::gyroFallbacks().save(longest);
    EXPECT_FALSE(log.containsSubstring("can't"));
    EXPECT_TRUE(dir.exists("settings/Helis/" + longest + ".txt"));
    EXPECT_TRUE(dir.exists("settings/Helis/" + longest + "_FBL.txt"));

    // One character over the limit is enough to fall back to the default.
    dir.write("settings/Field.txt", "heliName=" + longest + "L\n");
    EXPECT_EQ(readHeliName(), "Logo600");
}

}  // namespace
