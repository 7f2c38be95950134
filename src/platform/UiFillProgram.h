#pragma once
// Draws the UI's solid fills without reading the font atlas. ImGui draws every triangle with
// one program that multiplies the vertex colour by the atlas, and a solid fill (with its soft
// edge) takes the atlas's white pixel, which reads 1: the same colour. Most of the UI's pixels
// are such fills, and a software rasterizer spends about a quarter of the UI's time on the
// atlas reads and their interpolants. split() cuts each draw command into runs of solid
// triangles and the rest, in their order, with callbacks between them that switch the GL
// program: the fills are drawn by a program that takes the vertex colour alone, the rest by
// ImGui's. The picture is the same to the bit.
struct ImDrawData;
struct ImDrawList;
struct ImDrawCmd;

namespace engine {

class UiFillProgram {
public:
    UiFillProgram() = default;
    UiFillProgram(const UiFillProgram&) = delete;
    UiFillProgram& operator=(const UiFillProgram&) = delete;
    ~UiFillProgram() = default;  // the GL program goes in release(), with the GL context current

    // Splits the frame's draw lists (after ImGui::Render(), before the backend renders them).
    // A run of solid triangles smaller than minimumRunArea (pixels) stays in the draw around it.
    void split(ImDrawData& data);
    // Deletes the GL program (the context current); the next frame builds it again.
    void release();

    static constexpr double minimumRunArea = 256.0;  // px², a 16-pixel square

private:
    // Callbacks in the draw lists, with this object as their data.
    static void useFills(const ImDrawList* list, const ImDrawCmd* cmd);
    static void useBackend(const ImDrawList* list, const ImDrawCmd* cmd);
    // The fill program, its vertex attributes where the backend's program has them.
    bool build(unsigned int backend);

    unsigned int program_ = 0;
    unsigned int backend_ = 0;  // ImGui's program, as current when the first fill run starts
    int backendProjection_ = -1;
    int projection_ = -1;
    bool failed_ = false;
};

}  // namespace engine
