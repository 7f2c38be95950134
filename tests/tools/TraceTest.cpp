/*
 * Pins the text of the CSV trace: the header, the order and number format of a row, the quoting of
 * a scene name, and the opening and closing of the file. Neighbouring columns of the sample hold
 * different values, so swapping two of them changes the row.
 */
#include <gtest/gtest.h>

#include "headless/Trace.h"
#include "support/LocaleGuard.h"
#include "support/TestSupport.h"

using namespace headless;

TEST(Trace, HeaderAndOneRow)
{
    EXPECT_EQ(traceHeader(), "t,scene,x,y,z,heading,pitch,roll,vx,vy,vz,rpm,rpm_set,thr,autorotation,"
                             "Pitch,Rudder,Aileron,Elevator,Throttle,crash\n");
    app::TraceSample s;
    s.t = 1.5f;
    s.scene = "Field";
    s.x = 1.25f, s.y = -2, s.z = 3;
    s.heading = 90, s.pitch = -0.5f, s.roll = 10;
    s.vx = 0.1f, s.vy = 0.2f, s.vz = 0.3f;
    s.rpm = 2150.5f, s.rpm_set = 2200;
    s.thr = 55;
    s.autorotation = 1;
    s.Pitch = 0.25f, s.Rudder = -1, s.Aileron = 0, s.Elevator = 0.5f, s.Throttle = 0.1f;
    s.crash = 1;
    // The numbers keep a decimal point in a decimal-comma locale.
    std::string row;
    {
        testsupport::LocaleGuard comma(testsupport::decimalCommaLocale);
        EXPECT_TRUE(comma.ok());
        row = traceRow(s);
    }
    EXPECT_EQ(row, "1.5,Field,1.25,-2,3,90,-0.5,10,0.1,0.2,0.3,2150.5,2200,55,1,0.25,-1,0,0.5,0.1,1\n");
    // A field with a comma or quotes is put in quotes and its inner quotes are doubled. The 14
    // characters reach just past the comma that ends the field.
    s.scene = "a,\"b\"";
    EXPECT_EQ(traceRow(s).substr(0, 14), "1.5,\"a,\"\"b\"\"\",");
}

TEST(Trace, FileStartsWithTheHeader)
{
    testsupport::TempDataDir dir;
    TraceFile file;
    std::string error;
    ASSERT_TRUE(file.open(dir.file("t.csv"), error)) << error;
    file.write(app::TraceSample{});
    EXPECT_TRUE(file.close(error)) << error;
    std::string text = dir.read("t.csv");
    EXPECT_EQ(text.substr(0, traceHeader().size()), traceHeader());
    EXPECT_EQ(text.substr(traceHeader().size()), "0,,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n");
    // A missing folder makes the opening fail, and the message has to name the file.
    EXPECT_FALSE(file.open(dir.file("no/such/folder/t.csv"), error));
    EXPECT_NE(error.find("t.csv"), std::string::npos);
}
