#pragma once
// GLSL ES 3.00 sources of the 3D passes. The lit shader is one source compiled per variant:
//   UNLIT           colour × texture × vertex colour
//   MAP             with UNLIT: the texture's average colour, so surfaces read as flat map colours
//   VERTEX_SUN      the sun and ambient light per vertex ("Mobile/Diffuse",
//                   "Legacy Shaders/Diffuse")
//   PIXEL_SUN       the sun per pixel ("Standard" and its specular setup)
//   POINT_LIGHTS    point lights as well as headlight beams (all lit ones but "Mobile/Diffuse")
//   SPECULAR        the specular model: highlights, reflections and the wet sheen
//   SPEC_SETUP      a specular colour instead of a metallic value
//   DETAIL          "_DetailAlbedoMap"
//   SHADOWS         the sun's shadow map
// and per material and batch, so that no pixel pays for what it does not show (a software
// rasteriser runs both sides of a branch, even one on a uniform):
//   HIGHLIGHTS      specular highlights on
//   REFLECT         glossy or wet enough for reflections to show
//   ENV_MAP         reflections from the scene's cube map rather than the sky colours
//   WET             the scene's wetness reaches this material
//   LIGHTS          some point light or beam reaches this batch
//   TEXTURE         the material has a main texture; without one no texel is read (a software
//                   rasteriser pays for every read, even of a 1×1 white one)
//   GOURAUD         with VERTEX_SUN, when no light, shadow or wetness varies across a surface:
//                   the colour, light and fog are summed per vertex and each pixel only adds them
//                   to its texel

namespace fw::platform::desktop::shaders {

inline constexpr int kMaxLights = 8;

inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProj;
uniform vec4 uMainST;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uSkyAmbient;
uniform mat4 uShadowMatrix;
uniform vec3 uCameraPos;
uniform vec4 uFog;           // start, end, on
out float vFog;              // 1 clear … 0 all fog; linear in distance, so per vertex is exact enough
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vAmbient;
out vec3 vSun;
out vec4 vShadow;
#ifdef GOURAUD
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uOcclusion;
uniform vec3 uFogColor;
out vec4 vLitScale;          // rgb colour × light × fog, a the colour's alpha
out vec3 vLitAdd;            // emission and fog
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    // Normals under non-uniform scale: M * n / s^2 equals the inverse transpose for M = R * S.
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 n = normalize(m * (aNormal / max(s2, vec3(1e-8))));
    vWorld = world.xyz;
    vNormal = n;
    vUv = aUv * uMainST.xy + uMainST.zw;
    vColor = aColor;
    vAmbient = uAmbient + uSkyAmbient * (n.y * 0.5 + 0.5);
#ifdef VERTEX_SUN
    vSun = uSunColor * max(dot(n, uSunDir), 0.0);
#else
    vSun = vec3(0.0);
#endif
#ifdef SHADOWS
    vShadow = uShadowMatrix * world;
#else
    vShadow = vec4(0.0);
#endif
    float dist = length(uCameraPos - world.xyz);
    vFog = uFog.z > 0.5 ? clamp((uFog.y - dist) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0) : 1.0;
#ifdef GOURAUD
    vec4 tint = uColor * aColor;
    vLitScale = vec4(tint.rgb * (vAmbient * uOcclusion + vSun) * vFog, tint.a);
    vLitAdd = uEmission * vFog + uFogColor * (1.0 - vFog);
#endif
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kLitFragment = R"(
in float vFog;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vAmbient;
in vec3 vSun;
in vec4 vShadow;
#ifdef GOURAUD
in vec4 vLitScale;
in vec3 vLitAdd;
#endif
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform sampler2D uDetailTex;
uniform vec3 uEmission;
uniform vec4 uSpecular;      // rgb specular colour (specular setup) or metallic in r; a gloss
uniform float uShininess;    // Blinn-Phong exponent of the gloss (wetness included)
uniform float uWet;          // this material's share of the scene's wetness
uniform float uOcclusion;    // how much of the ambient light reaches it (1 all)
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uFogColor;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform float uReflection;
uniform samplerCube uEnvMap;
uniform highp sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform int uLightCount;     // the lights that reach this batch, first in the arrays
uniform vec4 uLightPos[8];   // xyz position, w range
uniform vec4 uLightColor[8]; // rgb colour × intensity, w 1 for beams (wrapped light)
uniform vec4 uLightDir[8];   // xyz direction, w cos of the half angle (-2 for point lights)
out vec4 fragColor;

float Shadow() {
#ifdef SHADOWS
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float s = texture(uShadowMap, p);
#ifdef SOFT_SHADOWS
    s += texture(uShadowMap, p + vec3(uShadowTexel.x, 0.0, 0.0));
    s += texture(uShadowMap, p + vec3(0.0, uShadowTexel.y, 0.0));
    s += texture(uShadowMap, p - vec3(uShadowTexel, 0.0));
    s *= 0.25;
#endif
    return mix(0.35, 1.0, s);
#else
    return 1.0;
#endif
}

#ifdef LIGHTS
vec3 Lights(vec3 n, vec3 v, float shininess, inout vec3 specular) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 d = uLightPos[i].xyz - vWorld;
        float range = uLightPos[i].w;
        float dist2 = dot(d, d);
        if (dist2 >= range * range) continue;
        float dist = sqrt(dist2);
        vec3 l = d / max(dist, 1e-4);
        float cosHalf = uLightDir[i].w;
        float c = dot(-l, uLightDir[i].xyz);
        if (c <= cosHalf) continue;
        float fall = 1.0 - dist / range;
        float att = fall * fall;
        if (cosHalf > -1.5) att *= smoothstep(cosHalf, mix(cosHalf, 1.0, 0.4), c);
        // Beams graze the road: wrap the light round so the tarmac ahead still lights up.
        float ndl = uLightColor[i].w > 0.5 ? clamp(dot(n, l) * 0.6 + 0.4, 0.0, 1.0) : max(dot(n, l), 0.0);
        vec3 lit = uLightColor[i].rgb * att;
        sum += lit * ndl;
#ifdef HIGHLIGHTS
        vec3 h = normalize(l + v);
        specular += lit * pow(max(dot(n, h), 0.0), shininess) * ndl;
#endif
    }
    return sum;
}
#endif

vec3 SkyAt(vec3 r) {
    return mix(uSkyHorizon, uSkyTop, clamp(r.y, 0.0, 1.0));
}

void main() {
#if defined(GOURAUD)
#ifdef TEXTURE
    vec4 texel = texture(uMainTex, vUv);
    vec4 albedo = vec4(texel.rgb * vLitScale.rgb + vLitAdd, texel.a * vLitScale.a);
#else
    vec4 albedo = vec4(vLitScale.rgb + vLitAdd, vLitScale.a);
#endif
    vec3 shaded = albedo.rgb;
#else
#if defined(TEXTURE) && defined(MAP)
    vec4 albedo = uColor * textureLod(uMainTex, vUv, 16.0) * vColor;
#elif defined(TEXTURE)
    vec4 albedo = uColor * texture(uMainTex, vUv) * vColor;
#else
    vec4 albedo = uColor * vColor;
#endif
#ifdef DETAIL
    albedo.rgb *= texture(uDetailTex, vUv * 4.0).rgb * 2.0;
#endif
#ifdef UNLIT
    vec3 color = albedo.rgb;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPos - vWorld);
#ifdef WET
    float wet = clamp(uWet, 0.0, 1.0);
    albedo.rgb *= 1.0 - 0.5 * wet;
#else
    float wet = 0.0;
#endif
    float shadow = Shadow();
    vec3 specular = vec3(0.0);
    float gloss = max(uSpecular.a, 0.85 * wet);
    float shininess = uShininess;
#ifdef PIXEL_SUN
    float ndl = max(dot(n, uSunDir), 0.0);
    vec3 light = vAmbient * uOcclusion + uSunColor * ndl * shadow;
#ifdef HIGHLIGHTS
    vec3 h = normalize(uSunDir + v);
    specular += uSunColor * pow(max(dot(n, h), 0.0), shininess) * ndl * shadow;
#endif
#else
    vec3 light = vAmbient * uOcclusion + vSun * shadow;
#endif
#ifdef LIGHTS
    light += Lights(n, v, shininess, specular);
#endif
    vec3 color = albedo.rgb * light + uEmission;
#ifdef SPECULAR
#ifdef SPEC_SETUP
    vec3 specColor = uSpecular.rgb;
#else
    vec3 specColor = mix(vec3(0.04), albedo.rgb, uSpecular.r);
#endif
    specColor = max(specColor, vec3(0.25 * wet));
#ifdef HIGHLIGHTS
    color += specular * specColor * (shininess + 8.0) / 32.0;
#endif
#ifdef REFLECT
    float f1 = 1.0 - max(dot(n, v), 0.0);
    float f2 = f1 * f1;
    float fresnel = f2 * f2 * f1;
    vec3 r = reflect(-v, n);
#ifdef ENV_MAP
    vec3 env = texture(uEnvMap, r).rgb;
#else
    vec3 env = SkyAt(r);
#endif
    float reflectAmount = uReflection * gloss * (0.15 + 0.85 * fresnel) * (specColor.g + fresnel * 0.5);
    // A wet road mirrors the sky: more the flatter it is seen.
    reflectAmount += wet * (0.12 + 0.5 * fresnel) * max(uReflection, 0.25);
    color = mix(color, env * max(light, vec3(0.35)), clamp(reflectAmount, 0.0, 0.9));
#endif
#elif defined(WET)
    // The cheap variants show rain as a darker surface with a little of the sky in it.
    color = mix(color, uSkyHorizon * 0.5 * vAmbient, 0.15 * wet);
#endif
#endif
    vec3 shaded = mix(uFogColor, color, vFog);
#endif
    // Clamped before grading, as the eight-bit picture a full-screen grade reads would be.
#if defined(GRADE) && defined(ADDITIVE)
    shaded = GradedLight(clamp(shaded, 0.0, 1.0));
#elif defined(GRADE)
    shaded = Graded(clamp(shaded, 0.0, 1.0));
#endif
    fragColor = vec4(shaded, albedo.a);
}
)";

inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

inline constexpr const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// The sky: a dome whose colours are worked out per vertex (the gradient, clouds, the sun's wide
// glow and the fog at the horizon are all smooth), then the sun and moon as small quads and the
// stars as points, each drawn only where they are and only when they show.
inline constexpr const char* kSkyDomeVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;       // rotation only: the sky is infinitely far
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uClouds;
uniform vec4 uFog;
uniform vec3 uFogColor;
uniform float uTime;
out vec3 vColor;
void main() {
    vec3 d = normalize(aPosition);
    float up = d.y;
    vec3 color = up >= 0.0 ? mix(uHorizon, uTop, sqrt(up)) : mix(uHorizon, uGround, clamp(-up * 4.0, 0.0, 1.0));
    if (uClouds > 0.0 && up > 0.0) {
        vec2 q = d.xz / (up + 0.15) * 1.5;
        float c = sin(q.x * 1.7 + uTime * 0.01) * sin(q.y * 1.3) * 0.5 + 0.5;
        c = smoothstep(1.0 - uClouds, 1.0, c * 0.6 + uClouds * 0.5);
        float grey = dot(color, vec3(0.3, 0.59, 0.11));
        color = mix(color, vec3(grey * 0.9 + 0.08), c * 0.85);
    }
    float s = max(dot(d, uSunDir), 0.0);
    float s2 = s * s;
    color += uSunColor * s2 * s2 * s2 * 0.12 * (1.0 - uClouds * 0.5);
    if (uFog.z > 0.5) color = mix(color, uFogColor, (1.0 - smoothstep(0.0, 0.22, abs(up))) * 0.85);
    vColor = color;
    gl_Position = (uViewProj * vec4(d, 1.0)).xyww;
}
)";

inline constexpr const char* kSkyDomeFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
#ifdef GRADE
    fragColor = vec4(Graded(clamp(vColor, 0.0, 1.0)), 1.0);
#else
    fragColor = vec4(vColor, 1.0);
#endif
}
)";

/// A disc and its glow round a direction (the sun, the moon), added to the sky.
inline constexpr const char* kSkyDiscVertex = R"(
uniform mat4 uViewProj;
uniform vec3 uDir;
uniform float uSize;          // half the quad, radians
out vec3 vDir;
void main() {
    vec2 corner = vec2(float((gl_VertexID == 1 || gl_VertexID == 2 || gl_VertexID == 4) ? 1 : -1),
                       float((gl_VertexID == 2 || gl_VertexID == 4 || gl_VertexID == 5) ? 1 : -1));
    vec3 side = normalize(abs(uDir.y) > 0.99 ? cross(uDir, vec3(1.0, 0.0, 0.0)) : cross(vec3(0.0, 1.0, 0.0), uDir));
    vec3 up = cross(uDir, side);
    vDir = uDir + (side * corner.x + up * corner.y) * tan(uSize);
    gl_Position = (uViewProj * vec4(vDir, 1.0)).xyww;
}
)";

inline constexpr const char* kSkyDiscFragment = R"(
in vec3 vDir;
uniform vec3 uDir;
uniform vec3 uColor;
uniform vec2 uDisc;           // cos of the disc radius, cos of 85 % of it
uniform float uGlow;
uniform vec2 uEdge;           // cos of the quad's inner radius, cos of 70 % of it
out vec4 fragColor;
void main() {
    float s = max(dot(normalize(vDir), uDir), 0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s64 = s16 * s16 * s16 * s16;
    float disc = smoothstep(uDisc.x, uDisc.y, s);
    // The glow fades out inside the quad, so no edge of it shows against a dark sky.
    float fade = smoothstep(uEdge.x, uEdge.y, s);
    fragColor = vec4(uColor * (disc + s64 * uGlow) * fade, 1.0);
}
)";

inline constexpr const char* kStarsVertex = R"(
layout(location = 0) in vec4 aStar;  // direction, brightness
uniform mat4 uViewProj;
uniform float uStars;
uniform float uTime;
uniform float uPixelScale;
out float vLight;
void main() {
    float twinkle = 0.75 + 0.25 * sin(uTime * 3.0 + aStar.w * 80.0 + aStar.x * 40.0);
    // Stars fade into the haze near the horizon.
    vLight = aStar.w * twinkle * uStars * smoothstep(0.02, 0.2, aStar.y);
    gl_PointSize = (1.0 + 1.6 * aStar.w) * uPixelScale;
    gl_Position = (uViewProj * vec4(aStar.xyz, 1.0)).xyww;
}
)";

inline constexpr const char* kStarsFragment = R"(
in float vLight;
uniform vec3 uColor;
out vec4 fragColor;
void main() {
    vec2 p = gl_PointCoord * 2.0 - 1.0;
    float a = clamp(1.0 - dot(p, p), 0.0, 1.0);
    fragColor = vec4(uColor * vLight * a, 1.0);
}
)";

inline constexpr const char* kRainVertex = R"(
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform float uTime;
uniform vec3 uBox;
out float vFade;
vec3 Hash3(float n) {
    return fract(sin(vec3(n, n + 1.31, n + 2.77) * vec3(43758.5453, 22578.1459, 19642.3490)));
}
void main() {
    float id = float(gl_InstanceID);
    vec3 h = Hash3(id * 3.17);
    vec3 size = uBox * 2.0;
    vec3 fall = vec3(1.2, -11.0 - h.x * 3.0, 0.4);
    vec3 p = h * size + fall * uTime;
    p = mod(p - uCameraPos, size) - uBox + uCameraPos;
    vec3 tail = p - fall * 0.045;
    vec3 along = p - tail;
    vec3 side = normalize(cross(along, p - uCameraPos)) * 0.012;
    int corner = gl_VertexID;
    vec3 q = (corner == 0 || corner == 3) ? tail - side : (corner == 1) ? p - side : (corner == 2 || corner == 4) ? p + side : tail + side;
    vFade = clamp(1.0 - length(p - uCameraPos) / length(uBox), 0.0, 1.0);
    gl_Position = uViewProj * vec4(q, 1.0);
}
)";

inline constexpr const char* kRainFragment = R"(
in float vFade;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = vec4(uColor.rgb, uColor.a * vFade); }
)";

inline constexpr const char* kFullScreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kBrightFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform float uThreshold;
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv + vec2(-uTexel.x, -uTexel.y)).rgb + texture(uSource, vUv + vec2(uTexel.x, -uTexel.y)).rgb +
             texture(uSource, vUv + vec2(-uTexel.x, uTexel.y)).rgb + texture(uSource, vUv + vec2(uTexel.x, uTexel.y)).rgb;
    c *= 0.25;
    float b = max(c.r, max(c.g, c.b));
    fragColor = vec4(c * smoothstep(uThreshold, uThreshold + 0.25, b), 1.0);
}
)";

inline constexpr const char* kBlurFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb * 0.227;
    c += (texture(uSource, vUv + uStep * 1.384).rgb + texture(uSource, vUv - uStep * 1.384).rgb) * 0.316;
    c += (texture(uSource, vUv + uStep * 3.230).rgb + texture(uSource, vUv - uStep * 3.230).rgb) * 0.070;
    fragColor = vec4(c, 1.0);
}
)";

// BLOOM adds the glow, GRADE grades the colours, COVER lays the UI's flat layer over it all;
// SAME_SIZE reads the scene pixel for pixel.
/// The colour grading, for the scene shaders to grade as they draw when no full-screen pass
/// follows (prepended to their fragment source). Exposure, filter, saturation and contrast are
/// affine, so alpha blending graded colours gives the grade of the blend; only the soft shoulder
/// above 0.7 is not. What is added onto the picture (additive blending) takes the grade's scaling
/// without its offset, as the composite would see the sum.
inline constexpr const char* kGradeFunctions = R"(
#ifdef GRADE
uniform vec3 uGradeScale;    // exposure × colour filter
uniform vec2 uGradeMix;      // saturation, contrast
vec3 GradedLight(vec3 c) {
    c *= uGradeScale;
    float l = dot(c, vec3(0.2126, 0.7152, 0.0722));
    return mix(vec3(l), c, uGradeMix.x) * uGradeMix.y;
}
vec3 Graded(vec3 c) {
    c = GradedLight(c) + 0.5 - 0.5 * uGradeMix.y;
    c = mix(c, 1.0 - exp(-c * 1.6), smoothstep(0.7, 1.4, c));
    return clamp(c, 0.0, 1.0);
}
#endif
)";

inline constexpr const char* kCompositeFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uBloomIntensity;
uniform vec4 uCover;         // the UI's flat layer over the whole screen: colour, opacity
out vec4 fragColor;
void main() {
#ifdef SAME_SIZE
    vec3 c = texelFetch(uScene, ivec2(gl_FragCoord.xy), 0).rgb;
#else
    // No mipmaps: level 0 said outright spares a software rasteriser the level's sums.
    vec3 c = textureLod(uScene, vUv, 0.0).rgb;
#endif
#ifdef BLOOM
    c += textureLod(uBloom, vUv, 0.0).rgb * uBloomIntensity;
#endif
#ifdef GRADE
    c = Graded(c);
#endif
#ifdef COVER
    c = mix(clamp(c, 0.0, 1.0), uCover.rgb, uCover.a);
#endif
    fragColor = vec4(c, 1.0);
}
)";

}  // namespace fw::platform::desktop::shaders
