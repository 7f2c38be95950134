#include "platform/UiFillProgram.h"

#include <cmath>
#include <string>

#include <epoxy/gl.h>
#include <imgui.h>

#include "engine/Log.h"
#include "platform/GlProgram.h"

namespace engine {
namespace {

// ImGui's vertex stage for GLSL 3.3, word for word in what it computes, so every vertex lands
// where the backend puts it.
const char* const vertexSource = "#version 330 core\n"
                                 "uniform mat4 ProjMtx;\n"
                                 "in vec2 Position;\n"
                                 "in vec2 UV;\n"
                                 "in vec4 Color;\n"
                                 "out vec2 Frag_UV;\n"
                                 "out vec4 Frag_Color;\n"
                                 "void main()\n"
                                 "{\n"
                                 "    Frag_UV = UV;\n"
                                 "    Frag_Color = Color;\n"
                                 "    gl_Position = ProjMtx * vec4(Position.xy, 0, 1);\n"
                                 "}\n";
const char* const fragmentSource = "#version 330 core\n"
                                   "in vec4 Frag_Color;\n"
                                   "out vec4 Out_Color;\n"
                                   "void main()\n"
                                   "{\n"
                                   "    Out_Color = Frag_Color;\n"
                                   "}\n";

// Whether the triangle at `first` takes the atlas's white pixel at all three corners; its area
// in pixels if so.
bool solidTriangle(const ImDrawList& list, const ImDrawCmd& cmd, unsigned first, const ImVec2& white, double& area)
{
    const ImDrawVert* v[3];
    for (int k = 0; k < 3; ++k) {
        const unsigned index = cmd.VtxOffset + list.IdxBuffer[static_cast<int>(first) + k];
        v[k] = &list.VtxBuffer[static_cast<int>(index)];
        if (v[k]->uv.x != white.x || v[k]->uv.y != white.y)
            return false;
    }
    area = 0.5 * std::abs(double(v[1]->pos.x - v[0]->pos.x) * double(v[2]->pos.y - v[0]->pos.y) -
                          double(v[2]->pos.x - v[0]->pos.x) * double(v[1]->pos.y - v[0]->pos.y));
    return true;
}

}  // namespace

bool UiFillProgram::build(unsigned int backend)
{
    // The backend points its vertex attributes at its own program's locations.
    program_ = linkGlProgram(vertexSource, fragmentSource, "UI", "fill", [backend](unsigned program) {
        for (const char* name : {"Position", "UV", "Color"}) {
            const GLint at = glGetAttribLocation(backend, name);
            if (at >= 0)
                glBindAttribLocation(program, static_cast<GLuint>(at), name);
        }
        glBindFragDataLocation(program, 0, "Out_Color");
    });
    if (!program_)
        return false;
    projection_ = glGetUniformLocation(program_, "ProjMtx");
    return true;
}

void UiFillProgram::useFills(const ImDrawList*, const ImDrawCmd* cmd)
{
    auto& self = *static_cast<UiFillProgram*>(cmd->UserCallbackData);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    if (self.backend_ != static_cast<GLuint>(current)) {
        self.backend_ = static_cast<GLuint>(current);
        self.backendProjection_ = glGetUniformLocation(self.backend_, "ProjMtx");
    }
    if (!self.program_ && !self.failed_ && !self.build(self.backend_)) {
        self.failed_ = true;
        Log::warning("UI: the fill program could not be built; fills are drawn by ImGui's");
    }
    if (!self.program_)
        return;
    GLfloat projection[16];
    glGetUniformfv(self.backend_, self.backendProjection_, projection);
    glUseProgram(self.program_);
    glUniformMatrix4fv(self.projection_, 1, GL_FALSE, projection);
}

void UiFillProgram::useBackend(const ImDrawList*, const ImDrawCmd* cmd)
{
    auto& self = *static_cast<UiFillProgram*>(cmd->UserCallbackData);
    if (self.program_ && self.backend_)
        glUseProgram(self.backend_);
}

void UiFillProgram::split(ImDrawData& data)
{
    if (failed_)
        return;
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        ImDrawList& list = *data.CmdLists[l];
        ImVector<ImDrawCmd> out;
        bool filling = false;
        auto change = [&](bool fill) {
            ImDrawCmd c;
            c.UserCallback = fill ? useFills : useBackend;
            c.UserCallbackData = this;
            out.push_back(c);
            filling = fill;
        };
        auto emit = [&](const ImDrawCmd& cmd, unsigned first, unsigned end, bool fill) {
            if (end <= first)
                return;
            if (fill != filling)
                change(fill);
            ImDrawCmd part = cmd;
            part.IdxOffset = first;
            part.ElemCount = end - first;
            out.push_back(part);
        };
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback) {
                out.push_back(cmd);
                if (cmd.UserCallback == ImDrawCallback_ResetRenderState)
                    filling = false;  // the backend has set its own program again
                continue;
            }
            const unsigned end = cmd.IdxOffset + cmd.ElemCount;
            unsigned rest = cmd.IdxOffset, run = cmd.IdxOffset;
            bool inRun = false;
            double runArea = 0.0;
            for (unsigned e = cmd.IdxOffset; e + 2 < end; e += 3) {
                double area = 0.0;
                if (solidTriangle(list, cmd, e, white, area)) {
                    if (!inRun) {
                        inRun = true;
                        run = e;
                        runArea = 0.0;
                    }
                    runArea += area;
                    continue;
                }
                if (inRun && runArea >= minimumRunArea) {
                    emit(cmd, rest, run, false);
                    emit(cmd, run, e, true);
                    rest = e;
                }
                inRun = false;
            }
            if (inRun && runArea >= minimumRunArea) {
                emit(cmd, rest, run, false);
                emit(cmd, run, end, true);
            } else {
                emit(cmd, rest, end, false);
            }
        }
        if (filling)
            change(false);
        list.CmdBuffer.swap(out);
    }
}

void UiFillProgram::release()
{
    if (program_)
        glDeleteProgram(program_);
    program_ = 0;
    backend_ = 0;
    backendProjection_ = -1;
    projection_ = -1;
    failed_ = false;
}

}  // namespace engine
