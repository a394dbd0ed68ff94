// Built models: planes, sphere, cube, billboard and height field. Faces are
// wound clockwise as seen from their front, as Direct3D culls them.
#include <algorithm>
#include <cmath>

#include "kit/context.h"
#include "kit/graphics.h"
#include "kit/scene3d.h"
#include "kit/scene3d_internal.h"

namespace {

// Grid sizes the builders accept: enough for the finest model the game
// makes, small enough that no argument makes an unbounded allocation.
constexpr int kMaxGridVertices = 1025;
// 257 vertices make 256 cells a side, a count that divides evenly into 2, 4, 8 or more
// power-of-two meshes.
constexpr int kMaxHeightFieldVertices = 257;

// std::clamp is undefined when low exceeds high, so callers must keep high at or above low; the
// height field does because its grids have at least one cell a side.
int ClampCount(int value, int low, int high)
{
    return std::clamp(value, low, high);
}

// Starts a model with one default material and one empty mesh. The mesh's material index is 0 by
// default, so the material has to exist with it.
std::unique_ptr<ModelObject> NewModel(KitModelKind kind)
{
    auto model = std::make_unique<ModelObject>();
    model->kind = kind;
    model->materials.emplace_back();
    model->meshes.emplace_back();
    return model;
}

// Narrows to float only here, so builders calculate in double and round once. The vertex colour
// keeps its default, opaque white.
KitMeshVertex MakeVertex(double x, double y, double z, const KitVector3& normal, double u, double v)
{
    KitMeshVertex vertex;
    vertex.x = static_cast<float>(x);
    vertex.y = static_cast<float>(y);
    vertex.z = static_cast<float>(z);
    vertex.nx = normal.x;
    vertex.ny = normal.y;
    vertex.nz = normal.z;
    vertex.u = static_cast<float>(u);
    vertex.v = static_cast<float>(v);
    return vertex;
}

// Two triangles per cell of a columns x rows vertex grid laid out row by
// row from `first`; row 0 is the far (or top) edge, column 0 the left.
void AddGridFaces(KitMeshData& mesh, uint32_t first, int columns, int rows)
{
    for (int j = 0; j + 1 < rows; ++j) {
        for (int i = 0; i + 1 < columns; ++i) {
            // With first 0 and 3 columns, cell i = 1, j = 0 has a = 1, b = 2, c = 4, d = 5 and
            // gives triangles 1,2,4 and 2,5,4, both clockwise from the front.
            uint32_t a = first + static_cast<uint32_t>(j * columns + i);
            uint32_t b = a + 1;
            uint32_t c = a + static_cast<uint32_t>(columns);
            uint32_t d = c + 1;
            mesh.indices.insert(mesh.indices.end(), {a, b, c, b, d, c});
        }
    }
}

// A quad from its top-left corner, its right and down edges and a normal.
void AddQuad(KitMeshData& mesh, const KitVector3& corner, const KitVector3& right, const KitVector3& down,
             const KitVector3& normal)
{
    // Taken before the corners are pushed, so that several quads can share one mesh: the second
    // quad's indices start at 4. Quads share no vertices, which keeps each face's normal flat and
    // its texture whole.
    uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            mesh.vertices.push_back(MakeVertex(corner.x + right.x * i + down.x * j, corner.y + right.y * i + down.y * j,
                                               corner.z + right.z * i + down.z * j, normal, i, j));
        }
    }
    AddGridFaces(mesh, first, 2, 2);
}

}  // namespace

void KitComputeNormals(KitMeshData& mesh)
{
    std::vector<KitVector3> sums(mesh.vertices.size());
    for (size_t f = 0; f + 2 < mesh.indices.size(); f += 3) {
        uint32_t ia = mesh.indices[f], ib = mesh.indices[f + 1], ic = mesh.indices[f + 2];
        if (ia >= sums.size() || ib >= sums.size() || ic >= sums.size()) continue;
        const KitMeshVertex& a = mesh.vertices[ia];
        const KitMeshVertex& b = mesh.vertices[ib];
        const KitMeshVertex& c = mesh.vertices[ic];
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // larger faces weigh more in a shared vertex's normal. For a clockwise face it points to
        // the front: edges (1,0,0) and (0,0,-1) give (0,1,0).
        KitVector3 n =
            KitCross(KitVector3{b.x - a.x, b.y - a.y, b.z - a.z}, KitVector3{c.x - a.x, c.y - a.y, c.z - a.z});
        for (uint32_t index : {ia, ib, ic}) {
            sums[index] = KitVector3{sums[index].x + n.x, sums[index].y + n.y, sums[index].z + n.z};
        }
    }
    for (size_t i = 0; i < sums.size(); ++i) {
        KitVector3 n = sums[i];
        // A vertex that no face uses, or whose face normals cancel out, gets an upward normal.
        if (!KitNormalize(n)) n = KitVector3{0, 1, 0};
        mesh.vertices[i].nx = n.x;
        mesh.vertices[i].ny = n.y;
        mesh.vertices[i].nz = n.z;
    }
}

KitModel CreateModelPlaneXZ(float sizeX, float sizeZ, int verticesX, int verticesZ, float uvRepeat, KitProgressCallback)
{
    auto model = NewModel(KitModelKind::PlaneXZ);
    KitMeshData& mesh = model->meshes[0].data;
    // At least 2 a side, or the division by columns - 1 below would be by zero.
    int columns = ClampCount(verticesX, 2, kMaxGridVertices);
    int rows = ClampCount(verticesZ, 2, kMaxGridVertices);
    for (int j = 0; j < rows; ++j) {
        double fz = static_cast<double>(j) / (rows - 1);
        for (int i = 0; i < columns; ++i) {
            double fx = static_cast<double>(i) / (columns - 1);
            // Row 0 lies at +sizeZ / 2, the far edge that AddGridFaces expects. A sizeX of 10 with
            // 3 columns and uvRepeat 4 gives x = -5, 0, 5 and u = 0, 2, 4.
            mesh.vertices.push_back(MakeVertex((fx - 0.5) * sizeX, 0, (0.5 - fz) * sizeZ, KitVector3{0, 1, 0},
                                               fx * uvRepeat, fz * uvRepeat));
        }
    }
    AddGridFaces(mesh, 0, columns, rows);
    // The geometry must be complete by now, since KitAddModel makes the device copies from it and
    // takes ownership of the model.
    return KitAddModel(std::move(model));
}

KitModel CreateModelPlaneXY(float sizeX, float sizeY, int verticesX, int verticesY, float uvRepeat, KitProgressCallback)
{
    auto model = NewModel(KitModelKind::PlaneXY);
    KitMeshData& mesh = model->meshes[0].data;
    int columns = ClampCount(verticesX, 2, kMaxGridVertices);
    int rows = ClampCount(verticesY, 2, kMaxGridVertices);
    for (int j = 0; j < rows; ++j) {
        double fy = static_cast<double>(j) / (rows - 1);
        for (int i = 0; i < columns; ++i) {
            double fx = static_cast<double>(i) / (columns - 1);
            mesh.vertices.push_back(MakeVertex((fx - 0.5) * sizeX, (0.5 - fy) * sizeY, 0, KitVector3{0, 0, -1},
                                               fx * uvRepeat, fy * uvRepeat));
        }
    }
    AddGridFaces(mesh, 0, columns, rows);
    return KitAddModel(std::move(model));
}

KitModel CreateModelSphere(float radiusX, float radiusY, float radiusZ, int rings, int segments, KitProgressCallback)
{
    auto model = NewModel(KitModelKind::Sphere);
    KitMeshData& mesh = model->meshes[0].data;
    int rows = ClampCount(rings, 2, kMaxGridVertices - 1) + 1;
    // One column more than segments: the last repeats the first one's positions but has u = 1
    // instead of 0, so the texture closes without running backwards across the final segment.
    // Clamping before the + 1 keeps the total within kMaxGridVertices.
    int columns = ClampCount(segments, 3, kMaxGridVertices - 1) + 1;
    for (int j = 0; j < rows; ++j) {
        double theta = M_PI * j / (rows - 1);
        for (int i = 0; i < columns; ++i) {
            // u runs left to right as seen from inside, where a sky is seen.
            double phi = -2.0 * M_PI * i / (columns - 1);
            double x = radiusX * std::sin(theta) * std::cos(phi);
            double y = radiusY * std::cos(theta);
            double z = radiusZ * std::sin(theta) * std::sin(phi);
            // An ellipsoid's normal is the unit-sphere point divided by the radii, not the
            // direction from the centre. With radii 2, 1, 1, theta at 45 degrees and phi 0, it is
            // about (0.45, 0.89, 0). A zero radius divides by 1 instead.
            KitVector3 normal{static_cast<float>(std::sin(theta) * std::cos(phi) / (radiusX != 0 ? radiusX : 1)),
                              static_cast<float>(std::cos(theta) / (radiusY != 0 ? radiusY : 1)),
                              static_cast<float>(std::sin(theta) * std::sin(phi) / (radiusZ != 0 ? radiusZ : 1))};
            if (!KitNormalize(normal)) normal = KitVector3{0, 1, 0};
            mesh.vertices.push_back(MakeVertex(x, y, z, normal, static_cast<double>(i) / (columns - 1),
                                               static_cast<double>(j) / (rows - 1)));
        }
    }
    AddGridFaces(mesh, 0, columns, rows);
    return KitAddModel(std::move(model));
}

KitModel CreateModelCube(float sizeX, float sizeY, float sizeZ, KitProgressCallback)
{
    auto model = NewModel(KitModelKind::Cube);
    KitMeshData& mesh = model->meshes[0].data;
    float hx = sizeX / 2, hy = sizeY / 2, hz = sizeZ / 2;
    // Each face seen from outside: top-left corner, right edge, down edge.
    AddQuad(mesh, {-hx, hy, -hz}, {sizeX, 0, 0}, {0, -sizeY, 0}, {0, 0, -1});  // front
    // Seen from behind, left and right swap, so this face starts at +hx and runs toward -x. On
    // every face, right cross down must point along the given normal, or the winding would be
    // reversed.
    AddQuad(mesh, {hx, hy, hz}, {-sizeX, 0, 0}, {0, -sizeY, 0}, {0, 0, 1});    // back
    AddQuad(mesh, {hx, hy, -hz}, {0, 0, sizeZ}, {0, -sizeY, 0}, {1, 0, 0});    // right
    AddQuad(mesh, {-hx, hy, hz}, {0, 0, -sizeZ}, {0, -sizeY, 0}, {-1, 0, 0});  // left
    AddQuad(mesh, {-hx, hy, hz}, {sizeX, 0, 0}, {0, 0, -sizeZ}, {0, 1, 0});    // top
    AddQuad(mesh, {-hx, -hy, -hz}, {sizeX, 0, 0}, {0, 0, sizeZ}, {0, -1, 0});  // bottom
    return KitAddModel(std::move(model));
}

KitModel CreateModelBillboard(float width, float height, KitProgressCallback)
{
    auto model = NewModel(KitModelKind::Billboard);
    // Built flat in the XY plane facing -z; the turn toward the camera belongs to the world matrix
    // of each render.
    AddQuad(model->meshes[0].data, {-width / 2, height / 2, 0}, {width, 0, 0}, {0, -height, 0}, {0, 0, -1});
    return KitAddModel(std::move(model));
}

KitModel CreateModelHeightField(KitSurface heightMap, int meshesPerSide, float sizeX, float sizeZ, float maxHeight,
                                float uvRepeat, KitProgressCallback)
{
    // NewModel is not used here because it would leave an empty mesh ahead of the tiles added
    // below.
    auto model = std::make_unique<ModelObject>();
    model->kind = KitModelKind::HeightField;
    model->materials.emplace_back();
    const KitImage* image = GetSurfaceImage(heightMap);
    // The pixel count must match the dimensions, as the sampling loop indexes the pixels
    // unchecked.
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->pixels.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height)) {
        return KitAddModel(std::move(model));
    }
    // One vertex per pixel, thinned out evenly past the limit.
    int columns = ClampCount(image->width, 2, kMaxHeightFieldVertices);
    int rows = ClampCount(image->height, 2, kMaxHeightFieldVertices);
    KitMeshData grid;
    for (int j = 0; j < rows; ++j) {
        double fz = static_cast<double>(j) / (rows - 1);
        // Picks the nearest pixel, with the first and last rows exactly on the map's edges. A map
        // 513 pixels high gives 257 rows that read every second pixel; one a single pixel high
        // gives two rows that read the same one.
        int py = static_cast<int>(std::lround(fz * (image->height - 1)));
        for (int i = 0; i < columns; ++i) {
            double fx = static_cast<double>(i) / (columns - 1);
            int px = static_cast<int>(std::lround(fx * (image->width - 1)));
            uint32_t pixel = image->pixels[static_cast<size_t>(py) * image->width + px];
            // Mean of red, green and blue, ignoring alpha: 0xFF336699 gives (51 + 102 + 153) / 765
            // = 0.4, which is height 20 for a maxHeight of 50.
            double brightness = (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / (3.0 * 255.0);
            grid.vertices.push_back(MakeVertex((fx - 0.5) * sizeX, brightness * maxHeight, (0.5 - fz) * sizeZ,
                                               KitVector3{0, 1, 0}, fx * uvRepeat, fz * uvRepeat));
        }
    }
    AddGridFaces(grid, 0, columns, rows);
    // Normals on the whole grid, so that the meshes meet without a seam.
    KitComputeNormals(grid);

    int cellsX = columns - 1;
    int cellsZ = rows - 1;
    // No more meshes than cells, so each mesh spans at least one cell.
    int splitX = ClampCount(meshesPerSide, 1, cellsX);
    int splitZ = ClampCount(meshesPerSide, 1, cellsZ);
    for (int mz = 0; mz < splitZ; ++mz) {
        // Integer division spreads the remainder: 10 cells in 4 meshes start at 0, 2, 5 and 7.
        // Each mesh ends where the next starts, so no cell is lost or drawn twice.
        int z0 = cellsZ * mz / splitZ;
        int z1 = cellsZ * (mz + 1) / splitZ;
        for (int mx = 0; mx < splitX; ++mx) {
            int x0 = cellsX * mx / splitX;
            int x1 = cellsX * (mx + 1) / splitX;
            ModelMesh& mesh = model->meshes.emplace_back();
            // The inclusive bounds copy border vertices into both neighbouring meshes, with
            // identical positions and normals.
            for (int j = z0; j <= z1; ++j) {
                for (int i = x0; i <= x1; ++i) {
                    mesh.data.vertices.push_back(grid.vertices[static_cast<size_t>(j) * columns + i]);
                }
            }
            // Indices restart at 0 because each mesh has its own vertex array; the + 1 turns cell
            // counts into vertex counts.
            AddGridFaces(mesh.data, 0, x1 - x0 + 1, z1 - z0 + 1);
        }
    }
    return KitAddModel(std::move(model));
}
