/*
 * Holds device state shared by the whole process in file-level variables without locking: quality
 * settings handed out by reference, a screen size, and a quit request that stays set until
 * resetQuit().
 */
#include "engine/Platform.h"

#include <filesystem>
#include <system_error>

namespace engine {
namespace {
QualitySettings qualitySettings;
int width = 1280;
int height = 720;
bool quitFlag = false;
}  // namespace

std::string Platform::dataPath()
{
    std::error_code ec;
    auto path = std::filesystem::absolute(".", ec);
    if (ec)
        return ".";
    // absolute(".") ends in "/."; drop it so paths read cleanly.
    std::string text = path.lexically_normal().string();
    // The size test keeps the root "/" from becoming empty; "/home/a/" ends as "/home/a".
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

QualitySettings& Platform::quality() { return qualitySettings; }
int Platform::screenWidth() { return width; }
int Platform::screenHeight() { return height; }

void Platform::setScreenSize(int w, int h)
{
    width = w;
    height = h;
}

void Platform::quit() { quitFlag = true; }
bool Platform::quitRequested() { return quitFlag; }
void Platform::resetQuit() { quitFlag = false; }

}  // namespace engine
