// gfx_mesh_x.cpp -- the text .x mesh file: frames, meshes, normals, texture coordinates and materials
#include "platform/gfx/gfx_local.h"
#include "platform/gfx/mesh.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Turns the text of a .x mesh file into one device mesh, with optional buffers for face adjacency
// and materials. X_Lexer cuts the text into tokens, and X_Reader descends through them into X_Mesh
// records, applying a frame's matrix when that frame closes. Merge_Meshes joins the records into
// one vertex and triangle list. It also looks up materials referred to by name, which has to wait
// until the file is read because a definition may follow its use. Upload_Mesh copies the result to
// the device. Reading stops at the first failure, whose reason and line stay in the reader for the
// message.
constexpr size_t X_HEADER_SIZE = 16;
constexpr int X_FRAME_DEPTH_MAX = 64;        // nested frames deeper than this are refused
constexpr size_t X_STRING_MAX = 1024;        // longest quoted string (texture names)
constexpr uint32_t X_ELEMENTS_MAX = 1u << 22;   // vertices, faces, normals ... of one mesh
constexpr uint32_t X_CORNERS_MAX = 64;       // corners of one face

// Given by Merge_Meshes to a mesh without a material list, so that the attribute of its triangles
// still has an entry to point at.
const Gfx_Material DEFAULT_X_MATERIAL = {{1.0f, 1.0f, 1.0f, 1.0f}, {0, 0, 0, 0}, {0, 0, 0, 1.0f}, {0, 0, 0, 1.0f}, 0.0f};

// Commas and semicolons share one kind because the reader skips runs of them and does not check
// which of the two stands where.
enum Token_Kind : int {
    TOKEN_END,
    TOKEN_NAME,
    TOKEN_NUMBER,
    TOKEN_STRING,
    TOKEN_GUID,
    TOKEN_OPEN,      // {
    TOKEN_CLOSE,     // }
    TOKEN_SEPARATOR, // , or ;
    TOKEN_BAD,
};

// The text is a view into the file's own characters, not a copy. A token therefore stays usable
// after later ones are read, but must not outlive the file data. The number has a meaning for
// TOKEN_NUMBER alone.
struct Token {
    Token_Kind kind;
    std::string_view text;
    double number;
};

// Splits the text after the header into tokens; anything it cannot read is TOKEN_BAD.
class X_Lexer {
public:
    X_Lexer(const char *begin, const char *end) : begin(begin), p(begin), end(end) {}

    Token Next()
    {
        if (has_peek) {
            has_peek = false;
            return peeked;
        }
        return Scan();
    }

    // Looks one token ahead. By then p stands behind the peeked token, so Remaining and Line
    // already count it as read.
    const Token &Peek()
    {
        if (!has_peek) {
            peeked = Scan();
            has_peek = true;
        }
        return peeked;
    }

    size_t Remaining() const { return static_cast<size_t>(end - p); }

    // The line the lexer has reached (1 is the header's).
    int Line() const
    {
        // Starting at 1 is right because begin lies just behind the 16 header bytes, still on the
        // header's line. The count runs over the text from the start, which is cheap enough as
        // Fail asks for it once per reader.
        int line = 1;
        for (const char *c = begin; c < p; c++)
            line += *c == '\n';
        return line;
    }

    /*
    Skip_Template_Body

    A template's body declares members in a syntax of its own ("array
    Vector v[n];", "[...]", "[Material <guid>]") that no data object uses,
    so it is passed over as raw text up to the '}' that closes it. Comments
    are honoured; 0 when the text ends first.
    */
    int Skip_Template_Body()
    {
        // A peeked token has already moved p past itself, so a '}' held here would be missed by
        // the raw scan below and has to end the body now.
        if (has_peek) {
            if (peeked.kind == TOKEN_CLOSE) {
                has_peek = false;
                return 1;
            }
            // The peeked token lies inside the body: scanning goes on behind it.
            has_peek = false;
        }
        // The caller has read the body's '{', hence 1. Inner braces raise and lower the depth, and
        // the '}' that brings it to 0 is the template's own.
        int depth = 1;
        while (p < end) {
            // Done before each character, so that a brace inside a comment is not counted.
            Skip_Space_And_Comments();
            if (p >= end)
                break;
            const char c = *p++;
            if (c == '{') {
                depth++;
            } else if (c == '}' && --depth == 0) {
                return 1;
            }
        }
        return 0;
    }

private:
    static bool Is_Name_Start(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
    // Digits, '-' and '.' may continue a name but not begin one: Box-01 is one name, while 3dmesh
    // gives the number 3 and then the name dmesh.
    static bool Is_Name_Char(char c) { return Is_Name_Start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

    // Both '#' and a double slash start a comment that runs to the end of the line. A single slash
    // is left in place, and Scan reports it as TOKEN_BAD.
    void Skip_Space_And_Comments()
    {
        while (p < end) {
            const char c = *p;
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                p++;
            } else if (c == '#' || (c == '/' && p + 1 < end && p[1] == '/')) {
                while (p < end && *p != '\n')
                    p++;
            } else {
                break;
            }
        }
    }

    // The first character decides the kind. After TOKEN_BAD p may still stand at or inside the bad
    // text, so scanning must not go on from there; the reader treats that kind as a failure
    // wherever it meets it.
    Token Scan()
    {
        Skip_Space_And_Comments();
        if (p >= end)
            return {TOKEN_END, {}, 0.0};
        const char *start = p;
        const char c = *p;
        if (c == '{' || c == '}') {
            p++;
            return {c == '{' ? TOKEN_OPEN : TOKEN_CLOSE, {start, 1}, 0.0};
        }
        if (c == ',' || c == ';') {
            p++;
            return {TOKEN_SEPARATOR, {start, 1}, 0.0};
        }
        if (c == '"') {
            p++;
            while (p < end && *p != '"' && *p != '\n')
                p++;
            // A string has to close on its own line. The length leaves out the opening quote, so
            // 1024 characters pass and 1025 do not.
            if (p >= end || *p != '"' || static_cast<size_t>(p - start - 1) > X_STRING_MAX)
                return {TOKEN_BAD, {}, 0.0};
            p++;
            // The view leaves out both quotes: for "ab" p ends 4 behind start, which gives 4 - 2 =
            // 2 characters from start + 1.
            return {TOKEN_STRING, {start + 1, static_cast<size_t>(p - start - 2)}, 0.0};
        }
        if (c == '<') {
            while (p < end && *p != '>' && *p != '\n')
                p++;
            if (p >= end || *p != '>')
                return {TOKEN_BAD, {}, 0.0};
            p++;
            return {TOKEN_GUID, {start, static_cast<size_t>(p - start)}, 0.0};
        }
        if (Is_Name_Start(c)) {
            while (p < end && Is_Name_Char(*p))
                p++;
            return {TOKEN_NAME, {start, static_cast<size_t>(p - start)}, 0.0};
        }
        if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.') {
            // std::from_chars accepts a leading '-' but no '+', so the plus sign is stepped over
            // first.
            const char *from = (c == '+') ? p + 1 : p;
            double value = 0.0;
            // Parsing is bounded by end, so the file data needs no terminating zero. It stops at
            // the first character that is no part of the number: "1.5;" gives 1.5 and leaves p at
            // the ';'. A value too large for a double sets ec and becomes TOKEN_BAD.
            const auto [next, ec] = std::from_chars(from, end, value);
            if (ec != std::errc() || next == from)
                return {TOKEN_BAD, {}, 0.0};
            p = next;
            return {TOKEN_NUMBER, {start, static_cast<size_t>(p - start)}, value};
        }
        p++;
        return {TOKEN_BAD, {}, 0.0};
    }

    const char *begin;
    const char *p;
    const char *end;
    Token peeked = {};
    bool has_peek = false;
};

// Either a material read in place, or just a name in reference. Merge_Meshes replaces the second
// form with the named material, so the list it hands on has no open references.
struct X_Material {
    Gfx_Material material;
    std::string texture;     // empty: no texture file
    std::string reference;   // set for a {Name} reference, resolved after the file is read
};

// One Mesh object as read, in its frame's coordinates once its frames are applied.
struct X_Mesh {
    std::vector<Gfx_Vector3> positions;
    std::vector<uint32_t> face_sizes;   // corners per face
    std::vector<uint32_t> corners;      // position indices, face after face
    std::vector<Gfx_Vector3> normals;
    // Has the same length as corners, so one running corner number finds both the position and the
    // normal.
    std::vector<uint32_t> normal_corners;   // normal indices, same shape as corners
    // One per position, and therefore looked up with the position index.
    std::vector<Gfx_Vector2> texcoords;
    // One per face, counted from 0 within this mesh's own materials; Merge_Meshes shifts it to the
    // joined list.
    std::vector<uint32_t> face_materials;
    std::vector<X_Material> materials;
    // The three flags are set after their block's contents have been read and checked.
    // Merge_Meshes goes by them and not by the vector sizes.
    int has_normals = 0;
    int has_texcoords = 0;
    int has_material_list = 0;
};

// The reading methods return 1 on success and 0 on failure, and a 0 is passed straight up. Those
// that read an object's body expect its '{' to be consumed already and consume the matching '}'
// themselves. A new one has to do the same, or its caller loses track of the nesting.
class X_Reader {
public:
    X_Reader(const char *begin, const char *end) : lex(begin, end) {}

    int Read_File();

    std::vector<X_Mesh> meshes;
    // Keyed by the exact name, case included. A later material of the same name replaces the
    // earlier one.
    std::unordered_map<std::string, X_Material> named_materials;
    const char *reason = nullptr;   // why the file was refused (the first failure)
    int reason_line = 0;

private:
    // Returns 0 so that a caller can write "return Fail()". The first reason is kept: when
    // Read_Count has reported "number expected" and its caller fails again with the default text,
    // the precise message and its line survive.
    int Fail(const char *why = "unexpected token")
    {
        if (!failed) {
            reason = why;
            reason_line = lex.Line();
        }
        failed = 1;
        return 0;
    }

    int Expect(Token_Kind kind)
    {
        if (lex.Next().kind != kind)
            return Fail(kind == TOKEN_OPEN ? "'{' expected" : kind == TOKEN_CLOSE ? "'}' expected" : "unexpected token");
        return 1;
    }

    // The next token that is no separator.
    Token Next_Past_Separators()
    {
        // Takes any run of separators, even an empty one, so "1;2;,3" reads as 1, 2, 3. TOKEN_END
        // and TOKEN_BAD come through as well, and the callers have to check for them.
        Token t = lex.Next();
        while (t.kind == TOKEN_SEPARATOR)
            t = lex.Next();
        return t;
    }

    // The next number, past any separators before it.
    int Read_Number(double *out)
    {
        const Token t = Next_Past_Separators();
        if (t.kind != TOKEN_NUMBER)
            return Fail(t.kind == TOKEN_BAD ? "unreadable text" : "number expected");
        *out = t.number;
        return 1;
    }

    int Read_Float(float *out)
    {
        double d = 0.0;
        if (!Read_Number(&d))
            return 0;
        *out = static_cast<float>(d);
        return 1;
    }

    // A count, then that many x y z triples.
    int Read_Vectors(std::vector<Gfx_Vector3> &out)
    {
        uint32_t n = 0;
        if (!Read_Count(X_ELEMENTS_MAX, &n))
            return 0;
        // Sized in one step, which is acceptable because Read_Count has already held n against
        // both the element limit and the text that is left.
        out.resize(n);
        for (Gfx_Vector3 &v : out) {
            if (!Read_Float(&v.x) || !Read_Float(&v.y) || !Read_Float(&v.z))
                return 0;
        }
        return 1;
    }

    // A whole number below limit. The range is checked before any
    // conversion, so "nan", "inf" and huge values never reach one.
    int Read_Index(uint32_t limit, uint32_t *out)
    {
        double d = 0.0;
        if (!Read_Number(&d))
            return 0;
        // Written as a negated range so that NaN, for which both comparisons are false, is refused
        // too. With a limit of 8, the value 7 passes while 8, -1 and 2.5 fail. A limit of 0
        // refuses every value, as for a face in a mesh without positions.
        if (!(d >= 0.0 && d < static_cast<double>(limit)) || d != std::floor(d))
            return Fail("count or index out of range");
        *out = static_cast<uint32_t>(d);
        return 1;
    }

    // A count of at most limit elements, each of which needs at least one
    // byte of the text still to come (so that a garbled count cannot ask
    // for a huge allocation).
    int Read_Count(uint32_t limit, uint32_t *out)
    {
        // Read_Index excludes its limit but a count may equal it, hence the + 1: with
        // X_ELEMENTS_MAX the largest accepted count is 4194304.
        if (!Read_Index(limit + 1, out))
            return 0;
        if (*out > lex.Remaining())
            return Fail("count larger than the file");
        return 1;
    }

    // Past the optional name and GUID of a data object, and its '{'.
    int Open_Object(std::string *name)
    {
        // The type name has been read by the caller. For "Mesh Box {" this takes Box and the
        // brace; for "Mesh {" the name string is left as it was.
        if (lex.Peek().kind == TOKEN_NAME) {
            const Token t = lex.Next();
            if (name)
                name->assign(t.text);
        }
        if (lex.Peek().kind == TOKEN_GUID)
            lex.Next();
        return Expect(TOKEN_OPEN);
    }

    // Past the rest of an object whose '{' was read.
    int Skip_Object()
    {
        // Counts brace tokens, not characters, so a brace within a quoted string or a comment does
        // not upset the depth.
        int depth = 1;
        while (depth > 0) {
            const Token t = lex.Next();
            if (t.kind == TOKEN_END)
                return Fail("object not closed");
            if (t.kind == TOKEN_BAD)
                return Fail("unreadable text");
            if (t.kind == TOKEN_OPEN)
                depth++;
            else if (t.kind == TOKEN_CLOSE)
                depth--;
        }
        return 1;
    }

    // Separators up to the object's '}' (and the '}').
    int Close_Object()
    {
        // Lists often end in several separators, as in "1.0;;}", and these have to go before the
        // brace can be checked.
        while (lex.Peek().kind == TOKEN_SEPARATOR)
            lex.Next();
        return Expect(TOKEN_CLOSE);
    }

    int Read_Frame(int depth, std::vector<X_Mesh> &out);
    int Read_Mesh(X_Mesh &mesh);
    int Read_Normals(X_Mesh &mesh);
    int Read_Texcoords(X_Mesh &mesh);
    int Read_Material_List(X_Mesh &mesh);
    int Read_Material(X_Material &m);
    int Read_Matrix(Gfx_Matrix *m);

    X_Lexer lex;
    int failed = 0;
};

// Compares without regard to case, for ASCII letters only, so the result does not depend on the
// locale. It is used for object types; names of materials are matched exactly.
bool Same_Name(std::string_view a, const char *b)
{
    const size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; i++) {
        const char x = static_cast<char>((a[i] >= 'A' && a[i] <= 'Z') ? a[i] - 'A' + 'a' : a[i]);
        const char y = static_cast<char>((b[i] >= 'A' && b[i] <= 'Z') ? b[i] - 'A' + 'a' : b[i]);
        if (x != y)
            return false;
    }
    return true;
}

int X_Reader::Read_Matrix(Gfx_Matrix *m)
{
    // Sixteen numbers, row by row. A failure part of the way leaves the matrix half filled, which
    // does no harm because the whole read is given up.
    for (int r = 0; r < 4; r++) {
        for (int c = 0; c < 4; c++) {
            if (!Read_Float(&m->m[r][c]))
                return 0;
        }
    }
    return Close_Object();
}

int X_Reader::Read_Material(X_Material &m)
{
    Gfx_Material &mat = m.material;
    mat = {};
    // The table holds the order in which the file gives the eleven numbers, with the power between
    // the diffuse and specular colours. Members not listed keep the zero set above.
    float *fields[] = {&mat.Diffuse.r,  &mat.Diffuse.g,  &mat.Diffuse.b,  &mat.Diffuse.a,
                       &mat.Power,      &mat.Specular.r, &mat.Specular.g, &mat.Specular.b,
                       &mat.Emissive.r, &mat.Emissive.g, &mat.Emissive.b};
    for (float *f : fields) {
        if (!Read_Float(f))
            return 0;
    }
    // The file has three components for these two colours, so their alpha is filled in here.
    mat.Specular.a = 1.0f;
    mat.Emissive.a = 1.0f;
    for (;;) {
        const Token t = Next_Past_Separators();
        if (t.kind == TOKEN_CLOSE)
            return 1;
        if (t.kind == TOKEN_OPEN) {   // a reference inside a material: nothing of ours
            if (!Skip_Object())
                return 0;
            continue;
        }
        if (t.kind != TOKEN_NAME || !Open_Object(nullptr))
            return Fail();
        // Child objects of other types are skipped whole. If several texture names appear, the
        // last one stays.
        if (Same_Name(t.text, "TextureFilename")) {
            Token s = lex.Next();
            if (s.kind != TOKEN_STRING)
                return Fail();
            m.texture.assign(s.text);
            if (!Close_Object())
                return 0;
        } else if (!Skip_Object()) {
            return 0;
        }
    }
}

int X_Reader::Read_Normals(X_Mesh &mesh)
{
    if (!Read_Vectors(mesh.normals))
        return 0;
    const uint32_t n = static_cast<uint32_t>(mesh.normals.size());
    uint32_t faces = 0;
    if (!Read_Count(X_ELEMENTS_MAX, &faces))
        return 0;
    // The normals repeat the mesh's face list with indices of their own. This needs face_sizes,
    // which Read_Mesh fills before it looks at any child object.
    if (faces != mesh.face_sizes.size())
        return Fail();
    mesh.normal_corners.clear();
    mesh.normal_corners.reserve(mesh.corners.size());
    for (uint32_t f = 0; f < faces; f++) {
        uint32_t corners = 0;
        // Each face must have as many corners here as in the mesh. Otherwise normal_corners would
        // drift against corners, and later faces would pick up the wrong normals.
        if (!Read_Count(X_CORNERS_MAX, &corners) || corners != mesh.face_sizes[f])
            return Fail();
        for (uint32_t c = 0; c < corners; c++) {
            uint32_t i = 0;
            if (!Read_Index(n, &i))
                return 0;
            mesh.normal_corners.push_back(i);
        }
    }
    mesh.has_normals = 1;
    return Close_Object();
}

int X_Reader::Read_Texcoords(X_Mesh &mesh)
{
    uint32_t n = 0;
    if (!Read_Count(X_ELEMENTS_MAX, &n))
        return 0;
    if (n != mesh.positions.size())
        return Fail();
    mesh.texcoords.resize(n);
    for (Gfx_Vector2 &t : mesh.texcoords) {
        if (!Read_Float(&t.x) || !Read_Float(&t.y))
            return 0;
    }
    mesh.has_texcoords = 1;
    return Close_Object();
}

int X_Reader::Read_Material_List(X_Mesh &mesh)
{
    uint32_t materials = 0;
    uint32_t indexes = 0;
    // The block gives the number of materials, the number of face indexes, the indexes themselves
    // and then the materials.
    if (!Read_Count(X_ELEMENTS_MAX, &materials) || !Read_Count(X_ELEMENTS_MAX, &indexes))
        return 0;
    if (indexes > mesh.face_sizes.size())
        return Fail();
    // Starts at material 0 for each face, which is what remains when the block has no indexes at
    // all.
    mesh.face_materials.assign(mesh.face_sizes.size(), 0);
    for (uint32_t i = 0; i < indexes; i++) {
        if (!Read_Index(materials, &mesh.face_materials[i]))
            return 0;
    }
    // Fewer indexes than faces: the last one holds for the rest.
    for (uint32_t i = indexes; i < mesh.face_materials.size() && indexes > 0; i++)
        mesh.face_materials[i] = mesh.face_materials[indexes - 1];
    mesh.materials.clear();
    for (;;) {
        const Token t = Next_Past_Separators();
        if (t.kind == TOKEN_CLOSE)
            break;
        if (t.kind == TOKEN_OPEN) {   // {Name} or {<guid>}: a top-level material
            X_Material ref;
            const Token name = lex.Next();
            if (name.kind == TOKEN_NAME)
                ref.reference.assign(name.text);
            else if (name.kind != TOKEN_GUID)
                return Fail();
            if (lex.Peek().kind == TOKEN_GUID)
                lex.Next();
            // The lookup in Merge_Meshes goes by name, so a reference that brings no name is
            // refused here.
            if (!Expect(TOKEN_CLOSE) || ref.reference.empty())
                return Fail();
            mesh.materials.push_back(ref);
            continue;
        }
        if (t.kind != TOKEN_NAME || !Open_Object(nullptr))
            return Fail();
        if (Same_Name(t.text, "Material")) {
            X_Material m;
            if (!Read_Material(m))
                return 0;
            mesh.materials.push_back(m);
        } else if (!Skip_Object()) {
            return 0;
        }
    }
    // The face indexes were checked against the declared count. Fewer materials than that would
    // leave some pointing past the list, so the mesh is refused; surplus ones are cut off by the
    // resize.
    if (mesh.materials.size() < materials)
        return Fail();
    mesh.materials.resize(materials);
    mesh.has_material_list = 1;
    return 1;
}

int X_Reader::Read_Mesh(X_Mesh &mesh)
{
    if (!Read_Vectors(mesh.positions))
        return 0;
    // The positions come first because their number is the limit for each corner index that
    // follows.
    const uint32_t n = static_cast<uint32_t>(mesh.positions.size());
    uint32_t faces = 0;
    if (!Read_Count(X_ELEMENTS_MAX, &faces))
        return 0;
    mesh.face_sizes.resize(faces);
    for (uint32_t f = 0; f < faces; f++) {
        uint32_t corners = 0;
        // A face needs three corners to give a triangle. The upper limit of X_CORNERS_MAX is
        // checked by Read_Count.
        if (!Read_Count(X_CORNERS_MAX, &corners) || corners < 3)
            return Fail();
        mesh.face_sizes[f] = corners;
        for (uint32_t c = 0; c < corners; c++) {
            uint32_t i = 0;
            if (!Read_Index(n, &i))
                return 0;
            mesh.corners.push_back(i);
        }
    }
    // The child objects may come in any order, since each needs just the positions and faces read
    // above. Unknown types are skipped.
    for (;;) {
        const Token t = Next_Past_Separators();
        if (t.kind == TOKEN_CLOSE)
            return 1;
        if (t.kind == TOKEN_OPEN) {
            if (!Skip_Object())
                return 0;
            continue;
        }
        if (t.kind != TOKEN_NAME || !Open_Object(nullptr))
            return Fail();
        int ok = 1;
        if (Same_Name(t.text, "MeshNormals"))
            ok = Read_Normals(mesh);
        else if (Same_Name(t.text, "MeshTextureCoords"))
            ok = Read_Texcoords(mesh);
        else if (Same_Name(t.text, "MeshMaterialList"))
            ok = Read_Material_List(mesh);
        else
            ok = Skip_Object();
        if (!ok)
            return 0;
    }
}

// Called once for each frame around the mesh, from the innermost outwards, so the matrices add up
// without being multiplied together.
void Transform_Mesh(X_Mesh &mesh, const Gfx_Matrix &m)
{
    for (Gfx_Vector3 &p : mesh.positions)
        Vec3_Transform_Coord(&p, &p, &m);
    // Normals go through the inverse transpose, so that scaled frames keep them upright.
    Gfx_Matrix inverse;
    // Stays a copy of m when the matrix has no inverse, for example with a scale of 0 on one axis.
    Gfx_Matrix normal_matrix = m;
    if (Matrix_Inverse(&inverse, nullptr, &m))
        Matrix_Transpose(&normal_matrix, &inverse);
    for (Gfx_Vector3 &n : mesh.normals) {
        Vec3_Transform_Normal(&n, &n, &normal_matrix);
        // Scaling changes the length of a normal, so it is brought back to unit length after each
        // frame.
        Vec3_Normalize(&n, &n);
    }
}

int X_Reader::Read_Frame(int depth, std::vector<X_Mesh> &out)
{
    // Read_File starts at depth 1, so 64 nested frames pass and the 65th is refused. This bounds
    // the recursion, which would otherwise follow the file as deep as it goes.
    if (depth > X_FRAME_DEPTH_MAX)
        return Fail("frames nested too deep");
    Gfx_Matrix local;
    Matrix_Identity(&local);
    // Meshes are gathered here first, so that the matrix reaches this frame's contents alone,
    // wherever it stands in the frame. With an outer frame moving x by 10 and an inner one by 5, a
    // point at x = 1 becomes 6 when the inner frame closes and 16 when the outer one does.
    std::vector<X_Mesh> inside;
    for (;;) {
        const Token t = Next_Past_Separators();
        if (t.kind == TOKEN_CLOSE)
            break;
        if (t.kind == TOKEN_OPEN) {   // a reference to an object elsewhere: not followed
            if (!Skip_Object())
                return 0;
            continue;
        }
        if (t.kind != TOKEN_NAME || !Open_Object(nullptr))
            return Fail();
        int ok = 1;
        if (Same_Name(t.text, "FrameTransformMatrix")) {
            ok = Read_Matrix(&local);
        } else if (Same_Name(t.text, "Frame")) {
            ok = Read_Frame(depth + 1, inside);
        } else if (Same_Name(t.text, "Mesh")) {
            // The reference from back() stays valid while the mesh is read, because Read_Mesh adds
            // nothing to this vector.
            inside.emplace_back();
            ok = Read_Mesh(inside.back());
        } else {
            ok = Skip_Object();
        }
        if (!ok)
            return 0;
    }
    for (X_Mesh &m : inside) {
        Transform_Mesh(m, local);
        out.push_back(std::move(m));
    }
    return 1;
}

// The end of the text is accepted here, between top-level objects; inside an object it is a
// failure.
int X_Reader::Read_File()
{
    for (;;) {
        const Token t = lex.Next();
        if (t.kind == TOKEN_END)
            return !failed;
        if (t.kind == TOKEN_SEPARATOR)
            continue;
        if (t.kind == TOKEN_OPEN) {
            if (!Skip_Object())
                return 0;
            continue;
        }
        if (t.kind != TOKEN_NAME)
            return Fail();
        if (t.text == "template") {
            if (lex.Next().kind != TOKEN_NAME)
                return Fail("template without a name");
            if (!Expect(TOKEN_OPEN))
                return 0;
            // Has to follow directly on the '{', as the body is passed over as raw characters and
            // would not survive the tokenizer.
            if (!lex.Skip_Template_Body())
                return Fail("template not closed");
            continue;
        }
        std::string name;
        if (!Open_Object(&name))
            return 0;
        int ok = 1;
        if (Same_Name(t.text, "Frame")) {
            ok = Read_Frame(1, meshes);
        } else if (Same_Name(t.text, "Mesh")) {
            meshes.emplace_back();
            ok = Read_Mesh(meshes.back());
        } else if (Same_Name(t.text, "Material")) {
            X_Material m;
            ok = Read_Material(m);
            // A material without a name cannot be referred to, so it is read for its syntax and
            // dropped.
            if (ok && !name.empty())
                named_materials[name] = m;
        } else {
            ok = Skip_Object();
        }
        if (!ok)
            return 0;
    }
}

// The merged mesh before it goes to the device.
struct Merged_Mesh {
    uint32_t fvf = GFX_FVF_XYZ;
    std::vector<float> vertices;   // x y z [nx ny nz] [u v]
    // Three vertex numbers per triangle.
    std::vector<uint32_t> corners;
    // One material number per triangle, so its size is also the face count.
    std::vector<uint32_t> attributes;
    std::vector<X_Material> materials;
};

// Returns 0 when a named material does not exist or when no triangle comes out at all.
int Merge_Meshes(X_Reader &reader, Merged_Mesh &out)
{
    int normals = 0;
    int texcoords = 0;
    // The joined mesh has a single vertex format, so a first pass finds out whether any mesh
    // brings normals or texture coordinates. Meshes that lack them get zeros in those places.
    for (const X_Mesh &m : reader.meshes) {
        normals |= m.has_normals;
        texcoords |= m.has_texcoords;
    }
    if (normals)
        out.fvf |= GFX_FVF_NORMAL;
    if (texcoords)
        out.fvf |= GFX_FVF_TEX1;
    // Floats per vertex: 3 for a bare position, 8 with normals and texture coordinates.
    const size_t floats = 3 + (normals ? 3 : 0) + (texcoords ? 2 : 0);
    for (const X_Mesh &m : reader.meshes) {
        // Taken before this mesh's materials are appended. If the first mesh brought two
        // materials, the second one's index 0 becomes 2.
        const uint32_t base_material = static_cast<uint32_t>(out.materials.size());
        // A vertex per position, and per (position, normal) pair when normals are given.
        std::unordered_map<uint64_t, uint32_t> made;
        // Gives the vertex number for a corner, adding the vertex on first use. The map is new for
        // each mesh because position and normal indices start again from 0.
        auto vertex_of = [&](size_t corner) {
            const uint32_t p = m.corners[corner];
            const uint32_t n = m.has_normals ? m.normal_corners[corner] : 0xFFFFFFFFu;
            // The normal goes in the upper half and the position in the lower: position 5 with
            // normal 2 gives 0x200000005. The filler 0xFFFFFFFF cannot meet a real normal index,
            // as those stay below X_ELEMENTS_MAX.
            const uint64_t key = (static_cast<uint64_t>(n) << 32) | p;
            // The size divided by the floats per vertex is the next free number: 24 floats at 8
            // each make this vertex 3. If the key exists, emplace keeps the old number.
            const auto [it, fresh] = made.emplace(key, static_cast<uint32_t>(out.vertices.size() / floats));
            if (fresh) {
                const Gfx_Vector3 &pos = m.positions[p];
                out.vertices.insert(out.vertices.end(), {pos.x, pos.y, pos.z});
                if (normals) {
                    const Gfx_Vector3 nv = m.has_normals ? m.normals[n] : Gfx_Vector3{0.0f, 0.0f, 0.0f};
                    out.vertices.insert(out.vertices.end(), {nv.x, nv.y, nv.z});
                }
                if (texcoords) {
                    const Gfx_Vector2 t = m.has_texcoords ? m.texcoords[p] : Gfx_Vector2{0.0f, 0.0f};
                    out.vertices.insert(out.vertices.end(), {t.x, t.y});
                }
            }
            return it->second;
        };
        size_t corner = 0;
        for (size_t f = 0; f < m.face_sizes.size(); f++) {
            const uint32_t first = vertex_of(corner);
            const uint32_t attribute = base_material + (m.has_material_list ? m.face_materials[f] : 0);
            // Splits the face into a fan around its first corner: a square 0 1 2 3 gives 0 1 2 and
            // 0 2 3, both with the face's attribute.
            for (uint32_t c = 1; c + 1 < m.face_sizes[f]; c++) {
                const uint32_t b = vertex_of(corner + c);
                const uint32_t d = vertex_of(corner + c + 1);
                out.corners.insert(out.corners.end(), {first, b, d});
                out.attributes.push_back(attribute);
            }
            corner += m.face_sizes[f];
        }
        if (!m.has_material_list) {
            out.materials.push_back({DEFAULT_X_MATERIAL, {}, {}});
            continue;
        }
        for (const X_Material &xm : m.materials) {
            if (xm.reference.empty()) {
                out.materials.push_back(xm);
                continue;
            }
            const auto it = reader.named_materials.find(xm.reference);
            if (it == reader.named_materials.end())
                return 0;
            out.materials.push_back(it->second);
        }
    }
    return !out.corners.empty();
}

// Puts the entries and their texture names into one buffer, so that a single release frees both.
// The name pointers lead into that same buffer and are valid as long as it is.
Gfx_Result Make_Material_Buffer(const std::vector<X_Material> &materials, Gfx_Buffer **out)
{
    size_t size = materials.size() * sizeof(Gfx_X_Material);
    for (const X_Material &m : materials)
        size += m.texture.empty() ? 0 : m.texture.size() + 1;
    Gfx_Buffer *b = nullptr;
    const Gfx_Result r = Create_Buffer(static_cast<uint32_t>(size), &b);
    if (Gfx_Failed(r))
        return r;
    auto *base = static_cast<uint8_t *>(b->GetBufferPointer());
    auto *entries = reinterpret_cast<Gfx_X_Material *>(base);
    // The names start right behind the array of entries, each with its terminating zero, which the
    // size above includes.
    char *names = reinterpret_cast<char *>(base + materials.size() * sizeof(Gfx_X_Material));
    for (size_t i = 0; i < materials.size(); i++) {
        entries[i].MatD3D = materials[i].material;
        entries[i].pTextureFilename = nullptr;
        if (materials[i].texture.empty())
            continue;
        std::memcpy(names, materials[i].texture.c_str(), materials[i].texture.size() + 1);
        entries[i].pTextureFilename = names;
        names += materials[i].texture.size() + 1;
    }
    *out = b;
    return GFX_OK;
}

Gfx_Result Upload_Mesh(const Merged_Mesh &merged, uint32_t options, Gfx_Device *device, Gfx_Mesh **out)
{
    const uint32_t stride = static_cast<uint32_t>(Get_Fvf_Stride(merged.fvf));
    // Sizes are in floats of 4 bytes: 24 floats with a stride of 32 give 3 vertices.
    const uint32_t vertex_count = static_cast<uint32_t>(merged.vertices.size() * 4 / stride);
    const uint32_t face_count = static_cast<uint32_t>(merged.attributes.size());
    // Up to 65535 vertices the highest index is 65534, which 16 bits can hold. Above that the
    // 32-bit option is forced, whatever the caller asked for.
    if (vertex_count > 65535)
        options |= GFX_MESH_32BIT;
    Gfx_Mesh *mesh = nullptr;
    Gfx_Result r = Create_Mesh_FVF(face_count, vertex_count, options, merged.fvf, device, &mesh);
    if (Gfx_Failed(r))
        return r;
    void *data = nullptr;
    if (Gfx_Succeeded(r = mesh->LockVertexBuffer(0, &data))) {
        std::memcpy(data, merged.vertices.data(), merged.vertices.size() * 4);
        mesh->UnlockVertexBuffer();
    }
    if (Gfx_Succeeded(r))
        r = Write_Mesh_Indices(mesh, merged.corners);
    uint32_t *attributes = nullptr;
    if (Gfx_Succeeded(r) && Gfx_Succeeded(r = mesh->LockAttributeBuffer(0, &attributes))) {
        std::memcpy(attributes, merged.attributes.data(), merged.attributes.size() * 4);
        mesh->UnlockAttributeBuffer();
    }
    // A failure in any of the copy steps ends here, so the new mesh is released in one place and
    // the caller's pointer stays untouched.
    if (Gfx_Failed(r)) {
        mesh->Release();
        return r;
    }
    *out = mesh;
    return GFX_OK;
}

// Accepts headers such as "xof 0303txt 0032". Both float sizes read alike, since numbers in text
// form are parsed as double either way. The size test comes first because the views reach up to
// byte 16.
int Check_Header(const char *data, uint32_t size)
{
    if (size < X_HEADER_SIZE || std::memcmp(data, "xof ", 4) != 0)
        return 0;
    const std::string_view version(data + 4, 4);
    const std::string_view format(data + 8, 4);
    const std::string_view floats(data + 12, 4);
    return (version == "0302" || version == "0303") && format == "txt " && (floats == "0032" || floats == "0064");
}

}  // namespace

Gfx_Result Load_Mesh_From_X_In_Memory(const void *data, uint32_t size, uint32_t options, Gfx_Device *device,
                                      Gfx_Buffer **adjacency, Gfx_Buffer **materials, Gfx_Buffer **effect_instances,
                                      uint32_t *material_count, Gfx_Mesh **mesh)
{
    // The outputs are cleared before anything can fail, so a caller never finds old pointers after
    // an error. All but mesh may be null.
    if (adjacency)
        *adjacency = nullptr;
    if (materials)
        *materials = nullptr;
    if (effect_instances)
        *effect_instances = nullptr;
    if (material_count)
        *material_count = 0;
    if (!mesh)
        return GFX_ERR_INVALID_CALL;
    *mesh = nullptr;
    if (!data || !device)
        return GFX_ERR_INVALID_CALL;
    const char *text = static_cast<const char *>(data);
    if (!Check_Header(text, size)) {
        std::fprintf(stderr, "x: not a text .x file of version 0302 or 0303\n");
        return GFX_ERR_INVALID_DATA;
    }

    Merged_Mesh merged;
    {
        // The reader lives in a block of its own, so that its meshes are freed before the device
        // mesh is made. The merged data holds copies and does not depend on it.
        X_Reader reader(text + X_HEADER_SIZE, text + size);
        if (!reader.Read_File()) {
            std::fprintf(stderr, "x: line %d: %s\n", reader.reason_line, reader.reason ? reader.reason : "unreadable");
            return GFX_ERR_INVALID_DATA;
        }
        if (!Merge_Meshes(reader, merged)) {
            std::fprintf(stderr, "x: the meshes cannot be joined into one\n");
            return GFX_ERR_INVALID_DATA;
        }
    }
    Gfx_Mesh *made = nullptr;
    Gfx_Result r = Upload_Mesh(merged, options, device, &made);
    if (Gfx_Failed(r))
        return r;
    Gfx_Buffer *adjacency_buffer = nullptr;
    Gfx_Buffer *material_buffer = nullptr;
    if (adjacency) {
        // Three 32-bit neighbour numbers per face make 12 bytes.
        r = Create_Buffer(made->GetNumFaces() * 12, &adjacency_buffer);
        if (Gfx_Succeeded(r))
            r = made->GenerateAdjacency(0.0f, static_cast<uint32_t *>(adjacency_buffer->GetBufferPointer()));
    }
    if (Gfx_Succeeded(r) && materials)
        r = Make_Material_Buffer(merged.materials, &material_buffer);
    // The material buffer needs no release here: it is the last one made, so a failure means it
    // does not exist.
    if (Gfx_Failed(r)) {
        if (adjacency_buffer)
            adjacency_buffer->Release();
        made->Release();
        return r;
    }
    // The caller's pointers are filled in after the last step that can fail, so it receives the
    // complete set or none.
    if (adjacency)
        *adjacency = adjacency_buffer;
    if (materials)
        *materials = material_buffer;
    if (material_count)
        *material_count = static_cast<uint32_t>(merged.materials.size());
    *mesh = made;
    return GFX_OK;
}
