/*
 * Draws the 3D world and then the interface with OpenGL 3.3. Init must succeed in a current
 * context before meshes are added, because each mesh's vertex array refers to a buffer made there.
 * In a frame, BeginFrame clears and sets state, SetCamera and SetLight store values, DrawInstances
 * draws at once, and EndFrame flushes the queued quads on top. Small matte meshes are placed,
 * culled and lit on the CPU by DrawLit; larger or metallic ones go through GPU instancing.
 * Streaming buffers are shared between batches and only grow, and each draw puts back the blend
 * and depth state it changed.
 */
#include "engine/display/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>

#include <glm/gtc/type_ptr.hpp>

#include "engine/base/Log.h"
#include "engine/render/FlatFaces.h"

namespace engine {
namespace {

// Colours are per instance: flat, so nothing interpolates them across a face.
const char* const MESH_VS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmission;
uniform mat4 uViewProj;
out vec3 vWorld;
flat out vec4 vColor;
flat out vec4 vEmission;
void main() {
    vec4 world = iModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vColor = iColor;
    vEmission = iEmission;
    gl_Position = uViewProj * world;
}
)";

// Small matte meshes come placed in the world and lit face by face on the CPU: each face's
// colour rides on one corner of its own (the last of each of its triangles), so the pixel
// does nothing but take it.
const char* const LIT_VS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
flat out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
// The flat qualifier has to appear on both sides: with it GL takes the colour of a triangle's last
// corner, and without it the colours of the other corners would blend in.
const char* const LIT_FS = R"(#version 330 core
flat in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The software rasteriser runs every instance of an instanced call through its vertex
// pipeline on its own, and shades every pixel: meshes up to this many corners are placed and
// lit on the CPU instead, one plain list per batch.
constexpr size_t LIT_MAX_VERTICES = 256;

// Flat shading: the face's normal is the plane of its world positions across the pixel,
// turned toward the eye, so meshes share their corners and still light face by face. The
// golden look is a variant of its own: the software rasteriser would run a branch for it on
// every pixel.
const char* const MESH_FS = R"(
in vec3 vWorld;
flat in vec4 vColor;
flat in vec4 vEmission;
uniform vec3 uToLight;  // unit length
uniform vec3 uLight;
uniform vec3 uAmbient;
uniform vec3 uCamera;
out vec4 fragColor;
void main() {
    vec3 toEye = uCamera - vWorld;
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, toEye) < 0.0) n = -n;
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 lit = vColor.rgb * (uAmbient + uLight * diffuse);
#ifdef METALLIC
    {
        // Golden look: warm tint, a tight highlight and a bright rim.
        float metal = vEmission.w;
        vec3 v = normalize(toEye);
        vec3 h = normalize(uToLight + v);
        float highlight = pow(max(dot(n, h), 0.0), 48.0);
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
        vec3 gold = vec3(1.0, 0.78, 0.25);
        lit = mix(lit, vColor.rgb * gold * (0.35 + 0.9 * diffuse) + gold * (highlight * 1.2 + rim * 0.5), metal);
    }
#endif
    fragColor = vec4(lit + vEmission.rgb, vColor.a);
}
)";

// Positions arrive in pixels with the origin at the top left and y down, and are turned into clip
// space here. On an 800 by 600 screen, (200, 150) becomes (-0.5, 0.5). Shape and mode are flat
// because all corners of a quad carry the same values.
const char* const UI_VS = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;   // size.xy, radius, fill amount
layout(location = 5) in vec4 aMode;    // kind, fill method, fill origin, icon
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vShape;
flat out vec4 vMode;
void main() {
    vLocal = aLocal;
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vMode = aMode;
    vec2 ndc = vec2(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

// Shapes are signed distances in pixels, so edges stay smooth at any size. Each kind (KIND:
// 0 shape, 1 glyph, 2 icon; FILLED or not) is a variant of its own: the software rasteriser
// would run every branch of all of them on every pixel of the interface.
const char* const UI_FS = R"(
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vShape;
flat in vec4 vMode;
uniform sampler2D uAtlas;
out vec4 fragColor;
const float PI = 3.14159265;

float RoundedBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float Circle(vec2 p, float r) { return length(p) - r; }
float Segment(vec2 p, vec2 a, vec2 b, float w) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h) - w;
}
float Triangle(vec2 p, vec2 a, vec2 b, vec2 c) {
    vec2 e0 = b - a, e1 = c - b, e2 = a - c;
    vec2 v0 = p - a, v1 = p - b, v2 = p - c;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                     vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
// Icons in a unit box centred on 0 (y up); returns distance in box units.
float Icon(int id, vec2 p) {
    if (id == 1) return Circle(p, 0.42);                                              // coin
    if (id == 2) return min(Triangle(p, vec2(0, -0.45), vec2(0.42, 0.1), vec2(-0.42, 0.1)),       // diamond
                            min(Triangle(p, vec2(-0.42, 0.1), vec2(0.42, 0.1), vec2(0.25, 0.35)),
                                Triangle(p, vec2(-0.42, 0.1), vec2(0.25, 0.35), vec2(-0.25, 0.35))));
    if (id == 3) return min(RoundedBox(p - vec2(0, -0.12), vec2(0.32, 0.26), 0.05),
                            abs(Circle(p - vec2(0, 0.16), 0.2)) - 0.06);              // lock
    if (id == 4) {                                                                    // star
        // Fold the plane into one spike of a five-pointed star, then measure to its edge.
        const vec2 k1 = vec2(0.809016994, -0.587785252);
        const vec2 k2 = vec2(-k1.x, k1.y);
        vec2 q = vec2(abs(p.x), p.y);
        q -= 2.0 * max(dot(k1, q), 0.0) * k1;
        q -= 2.0 * max(dot(k2, q), 0.0) * k2;
        q.x = abs(q.x);
        q.y -= 0.46;
        vec2 ba = 0.42 * vec2(-k1.y, k1.x) - vec2(0, 1);
        float h = clamp(dot(q, ba) / dot(ba, ba), 0.0, 0.46);
        return length(q - ba * h) * sign(q.y * ba.x - q.x * ba.y);
    }
    if (id == 5) return min(Segment(p, vec2(-0.35, 0), vec2(0.3, 0), 0.08),
                            min(Segment(p, vec2(0.3, 0), vec2(0.05, 0.25), 0.08),
                                Segment(p, vec2(0.3, 0), vec2(0.05, -0.25), 0.08)));  // arrow
    if (id == 6) return Triangle(p, vec2(-0.28, 0.38), vec2(-0.28, -0.38), vec2(0.4, 0.0));  // play
    if (id == 7) {                                                                    // gear
        float a = atan(p.y, p.x);
        float teeth = 0.36 + 0.07 * clamp(cos(a * 8.0) * 3.0, -1.0, 1.0);
        return max(length(p) - teeth, -(length(p) - 0.14));
    }
    if (id == 8) return min(RoundedBox(p - vec2(-0.1, 0), vec2(0.28, 0.22), 0.06),
                            Triangle(p, vec2(0.16, 0), vec2(0.42, 0.2), vec2(0.42, -0.2)));  // video mark
    if (id == 9) return min(Segment(p, vec2(-0.3, -0.3), vec2(0.3, 0.3), 0.08),
                            Segment(p, vec2(-0.3, 0.3), vec2(0.3, -0.3), 0.08));      // close
    if (id == 10) {                                                                   // gun
        vec2 g = p - vec2(-0.2, -0.12);
        g = mat2(0.94, -0.34, 0.34, 0.94) * g;  // the grip leans back
        return min(min(RoundedBox(p - vec2(0.04, 0.12), vec2(0.4, 0.1), 0.03), RoundedBox(g, vec2(0.08, 0.19), 0.03)),
                   abs(Circle(p - vec2(0.0, -0.04), 0.1)) - 0.025);
    }
    if (id == 11) return min(Circle(p - vec2(0, 0.2), 0.17),
                             RoundedBox(p - vec2(0, -0.25), vec2(0.3, 0.17), 0.14));  // person
    return RoundedBox(p, vec2(0.4), 0.1);
}

void main() {
    vec4 color = vColor;
#if KIND == 1
    color.a *= texture(uAtlas, vUv).r;
#else
    vec2 size = vShape.xy;
    vec2 p = vLocal * size - size * 0.5;  // pixels from the centre, y down
    float d;
#if KIND == 2
    float s = min(size.x, size.y);
    vec2 q = vec2(p.x, -p.y) / s;
    d = Icon(int(vMode.w + 0.5), q) * s;
#else
    d = RoundedBox(p, size * 0.5, min(vShape.z, min(size.x, size.y) * 0.5));
#endif
    color.a *= clamp(0.5 - d, 0.0, 1.0);
#if FILLED
    // Fills: horizontal, vertical, radial (clockwise from the top).
    int method = int(vMode.y + 0.5);
    int code = int(vMode.z + 0.5);
    int origin = code & 3;
    bool clockwise = code < 4;
    float amount = vShape.w;
    if (method == 1) {
        float t = origin == 1 ? 1.0 - vLocal.x : vLocal.x;
        if (t > amount) discard;
    } else if (method == 2) {
        float t = origin == 1 ? vLocal.y : 1.0 - vLocal.y;
        if (t > amount) discard;
    } else if (method == 3) {
        // Angle clockwise from straight up, then from the origin's side.
        float a = atan(p.x, -p.y);
        float start = origin == 0 ? PI : origin == 1 ? 0.5 * PI : origin == 2 ? 0.0 : 1.5 * PI;
        float t = fract(((clockwise ? a - start : start - a) / (2.0 * PI)) + 2.0);
        if (t > amount) discard;
    }
#endif
#endif
    if (color.a <= 0.0) discard;
    fragColor = color;
}
)";

// Returns 0 after logging when compilation fails. GL does not use 0 as a shader name, so callers
// can test the result directly.
GLuint Compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error(std::string("Shader compile failed: ") + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const char* vs, const char* fs) {
    // Both stages are compiled before either is checked, so one run logs the errors of both.
    GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here. GL frees it when the program goes, so
    // the program is the one object left to own.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error(std::string("Shader link failed: ") + log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Field order and sizes feed the attribute table in Init, which maps these six fields to locations
// 0 to 5 of UI_VS. A field added here needs an entry there and in the shader.
struct UiVertex {
    glm::vec2 pos, local, uv;
    glm::vec4 color, shape, mode;
};

// Which interface program draws a quad.
int UiVariant(const UiQuad& q) {
    // Glyphs ignore the fill method. Otherwise a plain shape is 1, a filled shape 2, a plain icon
    // 3 and a filled icon 4; these numbers index DEFINES in Init, so both must change together.
    if (q.kind == UiQuad::Kind::Glyph) return 0;
    return (q.kind == UiQuad::Kind::Icon ? 3 : 1) + (q.fillMethod != 0 ? 1 : 0);
}

// The layout is described to GL in Init through offsetof. Colours on corners that no face owns may
// be left over from an earlier batch, which is harmless because flat shading does not read them.
struct LitVertex {
    glm::vec3 position;
    glm::vec4 color;  // lit, with opacity; read from a face's own corner only
};

}  // namespace

// Holds all GL names and the state kept between calls, which keeps GL types out of the class
// itself. A mesh's position in meshes is the handle given to callers, so entries must not be
// removed or reordered.
struct GlRenderer::Impl {
    struct Mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        // Small meshes: their faces, and their indices repeated once per instance (offset by
        // the instance's first corner), grown when a batch outgrows every earlier one.
        FlatFaces lit;  // empty when drawn by instances
    };
    // A location of -1 means the program has no such active uniform. GL silently ignores writes to
    // it, so the draw code can set the same list for both variants.
    struct MeshProgram {
        GLuint id = 0;
        GLint uViewProj = -1, uToLight = -1, uLight = -1, uAmbient = -1, uCamera = -1;
    };
    MeshProgram meshPrograms[2];  // matte, metallic
    GLuint litProgram = 0;
    GLint litViewProj = -1;
    GLuint litVao = 0, litVbo = 0, litIbo = 0;
    // These are bytes of GL storage, whereas the sizes of litVertices and litIndices count
    // elements on the CPU side. The two pairs grow independently.
    size_t litCapacity = 0, litIndexCapacity = 0;
    std::vector<LitVertex> litVertices;
    std::vector<uint32_t> litIndices;
    // Interface variants: glyph; shape, filled shape; icon, filled icon (see UiVariant).
    static constexpr int UI_VARIANTS = 5;
    struct UiProgram {
        GLuint id = 0;
        GLint uScreen = -1, uAtlas = -1;
    };
    UiProgram uiPrograms[UI_VARIANTS];
    // One buffer serves all meshes: each instanced batch overwrites it from the start just before
    // drawing.
    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0;
    GLuint uiVao = 0, uiVbo = 0;
    size_t uiCapacity = 0;
    GLuint whiteTexture = 0;
    std::vector<GLuint> textures;  // every texture made here, freed with the renderer
    std::vector<Mesh> meshes;
    std::vector<UiVertex> uiVertices;
    glm::mat4 viewProj{1.0f};
    glm::vec3 camera{0.0f};
    // The direction in which light travels, not the direction toward it. It need not have unit
    // length, since ToLight negates and normalises it.
    glm::vec3 lightDir{-0.3f, -1.0f, 0.4f};
    Color light{0.85f, 0.82f, 0.78f, 1.0f};
    Color ambient{0.38f, 0.4f, 0.46f, 1.0f};
    int width = 1, height = 1;

    glm::vec3 ToLight() const;
    void DrawLit(const Mesh& m, const DrawInstance* instances, size_t count, bool cullBack, RenderStats& frameStats);
};

GlRenderer::GlRenderer() : impl(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() {
    // A renderer that was not initialised makes no GL calls here, so it can be destroyed without a
    // context. Otherwise the context must still be current. Names that are still 0 are ignored by
    // the delete calls.
    if (!impl->uiPrograms[0].id) return;
    for (auto& m : impl->meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    glDeleteBuffers(1, &impl->instanceVbo);
    glDeleteVertexArrays(1, &impl->litVao);
    glDeleteBuffers(1, &impl->litVbo);
    glDeleteBuffers(1, &impl->litIbo);
    glDeleteVertexArrays(1, &impl->uiVao);
    glDeleteBuffers(1, &impl->uiVbo);
    glDeleteTextures(static_cast<GLsizei>(impl->textures.size()), impl->textures.data());
    for (const auto& p : impl->meshPrograms) glDeleteProgram(p.id);
    glDeleteProgram(impl->litProgram);
    for (const auto& p : impl->uiPrograms) glDeleteProgram(p.id);
}

bool GlRenderer::Init() {
    // Linking carries on after a failure so that the log shows the errors of all variants, and the
    // result is tested once after the loops.
    bool linked = true;
    for (int metallic = 0; metallic < 2; ++metallic) {
        Impl::MeshProgram& p = impl->meshPrograms[metallic];
        // GLSL wants #version before anything else but comments and blank space, so the shared
        // body leaves it out and the define is slipped in between the two.
        const std::string fs = std::string("#version 330 core\n") + (metallic ? "#define METALLIC 1\n" : "") + MESH_FS;
        p.id = Link(MESH_VS, fs.c_str());
        linked = linked && p.id;
        p.uViewProj = glGetUniformLocation(p.id, "uViewProj");
        p.uToLight = glGetUniformLocation(p.id, "uToLight");
        p.uLight = glGetUniformLocation(p.id, "uLight");
        p.uAmbient = glGetUniformLocation(p.id, "uAmbient");
        p.uCamera = glGetUniformLocation(p.id, "uCamera");
    }
    impl->litProgram = Link(LIT_VS, LIT_FS);
    impl->litViewProj = glGetUniformLocation(impl->litProgram, "uViewProj");
    for (int variant = 0; variant < Impl::UI_VARIANTS; ++variant) {
        // The order is the one UiVariant returns: glyph, shape, filled shape, icon, filled icon.
        // Swapping two entries would draw quads with the wrong program.
        static const char* const DEFINES[Impl::UI_VARIANTS] = {
            "#define KIND 1\n#define FILLED 0\n", "#define KIND 0\n#define FILLED 0\n",
            "#define KIND 0\n#define FILLED 1\n", "#define KIND 2\n#define FILLED 0\n",
            "#define KIND 2\n#define FILLED 1\n"};
        Impl::UiProgram& p = impl->uiPrograms[variant];
        const std::string fs = std::string("#version 330 core\n") + DEFINES[variant] + UI_FS;
        p.id = Link(UI_VS, fs.c_str());
        linked = linked && p.id;
        p.uScreen = glGetUniformLocation(p.id, "uScreen");
        // Only the glyph variant samples the atlas, so the others normally get -1 here and the
        // later write to it does nothing.
        p.uAtlas = glGetUniformLocation(p.id, "uAtlas");
    }
    if (!linked || !impl->litProgram) return false;
    // Has to exist before the first AddMesh, which records this name in the mesh's vertex array.
    glGenBuffers(1, &impl->instanceVbo);
    glGenVertexArrays(1, &impl->litVao);
    glGenBuffers(1, &impl->litVbo);
    glGenBuffers(1, &impl->litIbo);
    glBindVertexArray(impl->litVao);
    glBindBuffer(GL_ARRAY_BUFFER, impl->litVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LitVertex),
                          reinterpret_cast<const void*>(offsetof(LitVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LitVertex),
                          reinterpret_cast<const void*>(offsetof(LitVertex, color)));
    // The index buffer binding is stored in the bound vertex array, so binding litVao later brings
    // litIbo with it. The array is unbound only after this for the same reason.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, impl->litIbo);
    glBindVertexArray(0);

    glGenVertexArrays(1, &impl->uiVao);
    glGenBuffers(1, &impl->uiVbo);
    glBindVertexArray(impl->uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, impl->uiVbo);
    const GLsizei stride = sizeof(UiVertex);
    const size_t offsets[] = {offsetof(UiVertex, pos),   offsetof(UiVertex, local), offsetof(UiVertex, uv),
                              offsetof(UiVertex, color), offsetof(UiVertex, shape), offsetof(UiVertex, mode)};
    const GLint sizes[] = {2, 2, 2, 4, 4, 4};
    // The loop index is the shader location, so both tables have to follow the order of the layout
    // lines in UI_VS.
    for (GLuint i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsets[i]));
    }
    glBindVertexArray(0);
    // A single full-coverage texel stands in while no interface atlas is set. Glyph quads multiply
    // their alpha by its red channel, 1.0, and so come out as solid boxes.
    const uint8_t white = 255;
    impl->whiteTexture = CreateAlphaTexture(1, 1, &white);
    return true;
}

// Makes a one-channel texture whose value lands in red, where the glyph shader reads it. The
// returned name stays owned by the renderer and is freed in the destructor, so callers must not
// delete it. The texture is left bound.
uint32_t GlRenderer::CreateAlphaTexture(int width, int height, const uint8_t* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    impl->textures.push_back(texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are packed without gaps. With GL's default alignment of 4, a row of 6 bytes would be
    // read as 8 and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    // No mipmaps are uploaded, and GL's default minifying filter needs them; without this line the
    // texture would be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// Uploads the geometry once and returns its index for DrawInstances. Indices stay valid for the
// renderer's life because meshes are only appended.
int GlRenderer::AddMesh(const MeshData& data) {
    Impl::Mesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Offset 0 requires the position to be the first member of MeshVertex. No normal is sent: both
    // lighting paths derive it from the positions.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(0));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    // Per-instance attributes come from the shared instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, impl->instanceVbo);
    const GLsizei stride = sizeof(DrawInstance);
    // A mat4 attribute takes four locations, one per column, here 2 to 5. The divisor of 1 steps
    // it once per instance rather than once per vertex. These pointers survive a later
    // glBufferData on instanceVbo, because the vertex array remembers the buffer's name and not
    // its storage.
    for (GLuint col = 0; col < 4; ++col) {
        glEnableVertexAttribArray(2 + col);
        glVertexAttribPointer(2 + col, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(DrawInstance, model) + col * sizeof(glm::vec4)));
        glVertexAttribDivisor(2 + col, 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(DrawInstance, color)));
    glVertexAttribDivisor(6, 1);
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(DrawInstance, emission)));
    glVertexAttribDivisor(7, 1);
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    // Up to and including 256 vertices a mesh gets face data and may take the CPU path; at 257 lit
    // stays empty, and DrawInstances reads that as a mesh to draw by instancing. An empty mesh is
    // kept out as well.
    if (!data.vertices.empty() && data.vertices.size() <= LIT_MAX_VERTICES) m.lit = FlatFaces::Of(data);
    impl->meshes.push_back(std::move(m));
    return static_cast<int>(impl->meshes.size()) - 1;
}

void GlRenderer::BeginFrame(int width, int height, const Color& clear) {
    // A minimised window can report a size of 0. Clamping to 1 keeps the interface shader from
    // dividing by zero.
    impl->width = width > 0 ? width : 1;
    impl->height = height > 0 ? height : 1;
    stats = {};
    glViewport(0, 0, impl->width, impl->height);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    // Clearing depth obeys the depth mask, so this relies on DrawInstances having turned depth
    // writes back on after transparent batches.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // The world is left-handed (x right, y up, z forward): mirrored against GL, so
    // outward faces wound counter-clockwise arrive clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
}

void GlRenderer::SetCamera(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& cameraPosition) {
    // The view is applied first, then the projection. The product stays in force for later draws
    // until the next call.
    impl->viewProj = projection * view;
    // Must be the eye of the same view: DrawLit decides which faces to drop from it, and a
    // mismatch would remove visible ones.
    impl->camera = cameraPosition;
}

// Stored as given and read at the next draw, so a change between two batches affects only the
// second. The alpha of both colours is not used.
void GlRenderer::SetLight(const glm::vec3& direction, const Color& lightColor, const Color& ambientColor) {
    impl->lightDir = direction;
    impl->light = lightColor;
    impl->ambient = ambientColor;
}

void GlRenderer::DrawInstances(int mesh, const DrawInstance* instances, size_t count, const DrawStyle& style) {
    // An empty batch or an index that AddMesh did not return is ignored before any GL state
    // changes.
    if (count == 0 || mesh < 0 || mesh >= static_cast<int>(impl->meshes.size())) return;
    const bool transparent = style.transparent, doubleSided = style.doubleSided;
    Impl::Mesh& m = impl->meshes[static_cast<size_t>(mesh)];
    // The golden look lights each pixel: its highlight moves across a face.
    const bool lit = !m.lit.corners.empty() && !style.metallic;
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still tested against depth but do not write it, so they do not
        // hide one another. Results therefore depend on draw order, and opaque batches belong
        // before them.
        glDepthMask(GL_FALSE);
    }
    if (doubleSided) glDisable(GL_CULL_FACE);
    if (lit) {
        glUseProgram(impl->litProgram);
        glUniformMatrix4fv(impl->litViewProj, 1, GL_FALSE, glm::value_ptr(impl->viewProj));
        // The CPU path gets the culling choice as an argument, because it drops faces itself
        // before GL sees them.
        impl->DrawLit(m, instances, count, !doubleSided, stats);
    } else {
        // Reached by metallic batches of any mesh size and by matte meshes too large for the CPU
        // path.
        const Impl::MeshProgram& p = impl->meshPrograms[style.metallic ? 1 : 0];
        glUseProgram(p.id);
        glUniformMatrix4fv(p.uViewProj, 1, GL_FALSE, glm::value_ptr(impl->viewProj));
        glUniform3fv(p.uToLight, 1, glm::value_ptr(impl->ToLight()));
        glUniform3f(p.uLight, impl->light.r, impl->light.g, impl->light.b);
        glUniform3f(p.uAmbient, impl->ambient.r, impl->ambient.g, impl->ambient.b);
        glUniform3fv(p.uCamera, 1, glm::value_ptr(impl->camera));
        glBindBuffer(GL_ARRAY_BUFFER, impl->instanceVbo);
        const size_t bytes = count * sizeof(DrawInstance);
        // Storage is replaced only when a batch outgrows it, and then at double the need: a batch
        // of 10,000 bytes reserves 20,000, so slightly larger ones reuse it. The old contents are
        // lost, which is fine because the batch is written right after.
        if (bytes > impl->instanceCapacity) {
            impl->instanceCapacity = bytes * 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(impl->instanceCapacity), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances);
        glBindVertexArray(m.vao);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    }
    // Unbinding keeps later index buffer bindings from being recorded in this mesh's vertex array.
    glBindVertexArray(0);
    if (transparent) {
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    if (doubleSided) glEnable(GL_CULL_FACE);
    ++stats.drawCalls;
    stats.instances += static_cast<int>(count);
}

// Gives the unit vector toward the light: a direction of (0, -2, 0) becomes (0, 1, 0). A direction
// of almost no length counts as light from straight above, which avoids dividing by zero and
// spreading NaN into the colours.
glm::vec3 GlRenderer::Impl::ToLight() const {
    const glm::vec3 toLight = -lightDir;
    const float length = glm::length(toLight);
    return length > 1e-12f ? toLight / length : glm::vec3(0, 1, 0);
}

// Faces turned away are left out here, as GL would cull them, so the rasteriser never sees
// them: it pays for every triangle it is sent, drawn or not.
void GlRenderer::Impl::DrawLit(const Mesh& m, const DrawInstance* instances, size_t count, bool cullBack,
                               RenderStats& frameStats) {
    const auto start = std::chrono::steady_clock::now();
    const FlatFaces& faces = m.lit;
    const size_t corners = faces.corners.size();
    const size_t vertices = count * corners, indexCount = count * faces.indices.size();
    // The arrays only grow and are not cleared, so they can hold data from earlier batches. Just
    // the first vertices entries are used, and their positions are all rewritten below.
    if (litVertices.size() < vertices) litVertices.resize(2 * vertices);
    if (litIndices.size() < indexCount) litIndices.resize(2 * indexCount);
    // The same light as the per-pixel shader: the face's normal turned toward the eye.
    const glm::vec3 toLight = ToLight();
    const glm::vec3 lightRgb(light.r, light.g, light.b), ambientRgb(ambient.r, ambient.g, ambient.b);
    LitVertex* out = litVertices.data();
    uint32_t* index = litIndices.data();
    // The vertex cursor moves by a full set of corners per instance, even when faces are dropped.
    // The index cursor moves only for triangles that are kept.
    for (size_t i = 0; i < count; ++i, out += corners) {
        const DrawInstance& inst = instances[i];
        // The first three columns are the model's axes and the fourth its translation. The bottom
        // row is ignored, so model must be an affine transform.
        const glm::vec3 x(inst.model[0]), y(inst.model[1]), z(inst.model[2]), at(inst.model[3]);
        for (size_t k = 0; k < corners; ++k) {
            const glm::vec3& c = faces.corners[k];
            out[k].position = at + x * c.x + y * c.y + z * c.z;
        }
        const glm::vec3 rgb(inst.color), emission(inst.emission);
        // Turns mesh-local indices into batch-wide ones: with 24 corners, instance 2 starts at 48
        // and its local index 5 becomes 53.
        const auto base = static_cast<uint32_t>(i * corners);
        for (size_t f = 0; f < faces.faceCorner.size(); ++f) {
            const glm::uvec3& t = faces.facePlane[f];
            const glm::vec3& a = out[t.x].position;
            // The cross product is left unnormalised, since the eye test needs only its sign. The
            // square root is put off until the face is known to stay.
            glm::vec3 n = glm::cross(out[t.y].position - a, out[t.z].position - a);
            // With n = (0, 2, 0) at the origin, a camera at (0, 5, 0) gives 10 and the face stays;
            // one at (0, -5, 0) gives -10. Edge-on and zero-area faces give 0 and are dropped too
            // when culling. A double-sided batch keeps them and turns the normal round instead.
            if (glm::dot(n, camera - a) <= 0.0f) {
                if (cullBack) continue;
                n = -n;
            }
            const float length = glm::length(n);
            // A face with no area has no direction to light, so it gets ambient and emission only
            // rather than NaN.
            const float diffuse = length > 0.0f ? std::max(glm::dot(n, toLight) / length, 0.0f) : 0.0f;
            // For example, a channel of 0.5 with ambient 0.4, light 0.8 and diffuse 0.5 gives 0.5
            // * (0.4 + 0.4) = 0.4 before emission. One write covers the whole face, because all
            // its triangles end on this corner.
            out[faces.faceCorner[f]].color =
                glm::vec4(rgb * (ambientRgb + lightRgb * diffuse) + emission, inst.color.a);
            // faceStart holds one entry more than there are faces, so f + 1 is valid for the last
            // one. With starts 0, 6, 12, face 1 copies indices 6 to 11, which is two triangles.
            // Their corner order must be kept, as the last corner carries the colour.
            for (uint32_t k = faces.faceStart[f]; k < faces.faceStart[f + 1]; ++k) *index++ = base + faces.indices[k];
        }
    }
    const size_t kept = static_cast<size_t>(index - litIndices.data());
    frameStats.triangles += static_cast<int>(kept / 3);
    // Times the placing and lighting on the CPU, and adds up over the frame's batches. The upload
    // and the draw below are left out.
    frameStats.placeMs += std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (kept == 0) return;
    // Binding this array also selects litIbo, which is why the GL_ELEMENT_ARRAY_BUFFER calls below
    // have no bind of their own. The array buffer is not part of that state and needs one.
    glBindVertexArray(litVao);
    glBindBuffer(GL_ARRAY_BUFFER, litVbo);
    // Vertices of dropped faces are sent as well: closing the gaps would shift the numbers that
    // the indices were built on.
    const size_t bytes = vertices * sizeof(LitVertex);
    if (bytes > litCapacity) {
        litCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(litCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), litVertices.data());
    // Only the kept indices are uploaded, so this size shrinks with culling while the vertex size
    // does not.
    const size_t indexBytes = kept * sizeof(uint32_t);
    if (indexBytes > litIndexCapacity) {
        litIndexCapacity = indexBytes * 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(litIndexCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), litIndices.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(kept), GL_UNSIGNED_INT, nullptr);
}

// Turns the queued quads into triangles, uploads them in one go and draws them in queue order over
// what is already in the frame. An empty queue changes no GL state.
void GlRenderer::FlushUi() {
    if (ui.empty()) return;
    // Reuses the vector kept in Impl, so its memory carries over from frame to frame.
    auto& v = impl->uiVertices;
    v.clear();
    for (const UiQuad& q : ui) {
        const glm::vec2 size = q.max - q.min;
        const glm::vec4 color(q.color.r, q.color.g, q.color.b, q.color.a);
        const glm::vec4 shape(size.x, size.y, q.cornerRadius, q.fillAmount);
        // Packs origin and direction into one number. Origin 2 going counter-clockwise is 6; the
        // shader gets the origin back with 6 & 3 = 2 and reads 4 or more as counter-clockwise.
        const float origin = static_cast<float>(q.fillOrigin) + (q.fillClockwise ? 0.0f : 4.0f);
        const glm::vec4 mode(static_cast<float>(q.kind), q.fillMethod, origin, static_cast<float>(q.icon));
        // Listed from the top left, clockwise on screen. The second pair runs from 0 to 1 across
        // the quad, and the shader scales it by the size to measure distances in pixels.
        const UiVertex corners[4] = {
            {{q.min.x, q.min.y}, {0, 0}, {q.uvMin.x, q.uvMin.y}, color, shape, mode},
            {{q.max.x, q.min.y}, {1, 0}, {q.uvMax.x, q.uvMin.y}, color, shape, mode},
            {{q.max.x, q.max.y}, {1, 1}, {q.uvMax.x, q.uvMax.y}, color, shape, mode},
            {{q.min.x, q.max.y}, {0, 1}, {q.uvMin.x, q.uvMax.y}, color, shape, mode},
        };
        // Two triangles, 0-1-2 and 0-2-3, without an index buffer. The draw call below counts on
        // exactly six vertices per quad.
        v.insert(v.end(), {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]});
    }
    // All quads lie at depth 0, so their order alone must decide what covers what. With culling
    // off, their winding does not matter either.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, uiAtlas ? uiAtlas : impl->whiteTexture);
    glBindVertexArray(impl->uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, impl->uiVbo);
    const size_t bytes = v.size() * sizeof(UiVertex);
    if (bytes > impl->uiCapacity) {
        impl->uiCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(impl->uiCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), v.data());
    // In order, one call per run of quads of one variant.
    for (size_t first = 0; first < ui.size();) {
        // Only neighbours are merged, since sorting by variant would change which quad lies on
        // top. Shape, shape, glyph, shape makes three calls, starting at vertices 0, 12 and 18.
        const int variant = UiVariant(ui[first]);
        size_t end = first + 1;
        while (end < ui.size() && UiVariant(ui[end]) == variant) ++end;
        const Impl::UiProgram& p = impl->uiPrograms[variant];
        glUseProgram(p.id);
        // Uniform values belong to a program, so the screen size is set again after each switch.
        glUniform2f(p.uScreen, static_cast<float>(impl->width), static_cast<float>(impl->height));
        glUniform1i(p.uAtlas, 0);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(6 * first), static_cast<GLsizei>(6 * (end - first)));
        ++stats.drawCalls;
        first = end;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // World drawing expects the depth test to be on and blending off, as BeginFrame left them.
    glEnable(GL_DEPTH_TEST);
    stats.uiQuads += static_cast<int>(ui.size());
    // Empties the queue so that the next flush does not draw these quads again.
    ui.clear();
}

// The interface goes last so that it covers the world. No buffers are swapped here.
void GlRenderer::EndFrame() { FlushUi(); }

// Reads the current framebuffer into tightly packed RGBA with the top row first. The call waits
// for pending drawing to finish, so it is costly inside a running frame. Width and height must not
// be negative.
void GlRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const {
    rgba.resize(static_cast<size_t>(width) * height * 4);
    std::vector<uint8_t> flipped(rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    const size_t row = static_cast<size_t>(width) * 4;
    // GL returns the bottom row first, so rows are copied in reverse: with a height of 3, output
    // row 0 comes from row 2 and row 2 from row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(flipped.data() + static_cast<size_t>(height - 1 - y) * row, row,
                    rgba.data() + static_cast<size_t>(y) * row);
}

}  // namespace engine
