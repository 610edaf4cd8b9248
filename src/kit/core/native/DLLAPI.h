#pragma once

#include "engine/core/Bytes.h"
#include "engine/core/math/Matrix4x4.h"
#include "kit/base/Kit.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ZipReader;
}

namespace OrvenKit {
class IJsonHandler;
enum class JsonHandlerCallbackMask : int32_t;
} // namespace OrvenKit

/// The entries of the native helper library, which is built from `library/`. A port that brings a library of its own
/// replaces that folder. The game calls the wrappers beside this file.
///
/// Any thread may call. A failure is told by the result and by `crt_errno`. Texts are UTF-8 (see `NativeString`).
namespace OrvenKit::NativeCore::DLLAPI {

inline constexpr std::string_view Name = "OrvenKit_NativeCore";

// The C runtime.

/// The categories of `crt_setlocale`, which are the same numbers on every platform.
namespace CRT {
enum Category : int32_t { All, Collate, CType, Monetary, Numeric, Time };
}

int32_t crt_errno();
std::string crt_strerror();
/// A null `locale` only asks. Null when the runtime refuses.
const char* crt_setlocale(int32_t category, const char* locale);
/// Into the current locale's encoding. The number of bytes, or -1.
int32_t crt_wcstombs(std::span<char> destination, std::u16string_view source);
/// With an empty `destination`: whether the encoding has shift states.
int32_t crt_wctomb(std::span<char> destination, char16_t character);
/// Frees a block that the library allocated for its caller; null is allowed.
void crt_free(void* block);

// Java, through the platform's Java side (`Engine::Java`).
//
// `args` holds one pointer a parameter, each to the value in native byte order as `paramCode`, a method signature such
// as "(ILjava/lang/String;)Ljava/lang/String;", says: B a byte, C a UTF-16 unit, D a double, F a float, I an int, J a
// long, S a short, Z a byte of 0 or 1, "Ljava/lang/String;" an ASCII text ending in NUL, any other object a null
// pointer. The result is a block for `crt_free`: a status byte (0 for no value), the value's length as 32 bits little
// endian, and its ASCII text. Null when the call could not be made.

void* jni_call_static_java_class_method(const char* className, const char* methodName, const char* paramCode,
                                        void* const* args);
/// There are no Java objects here to call a method of: always null.
void* jni_call_java_class_method(const char* className, const char* methodName, const char* paramCode,
                                 void* const* args);
/// The text of `fmt` with each "%d" (int), "%l" (long), "%f" (double), "%c" (UTF-16 unit), "%b" (byte of 0 or 1) or
/// "%s" (text) replaced by the next argument, and "%%" by "%"; in a result block.
void* jni_test_varaiable_paramter(const char* fmt, void* const* args);

// Files.

struct FileStat {
    int64_t size = 0;
    /// In seconds since 1970.
    int64_t modifiedTime = 0;
};

/// 1 for yes.
int32_t OrvenKit_IO_IsFile(const char* path);
int32_t OrvenKit_IO_IsDirectory(const char* path);
int32_t OrvenKit_IO_GetFileStat(const char* path, FileStat& stat);
/// 0 for success.
int32_t OrvenKit_IO_DeleteFile(const char* path);
int32_t OrvenKit_IO_RenameFile(const char* srcPath, const char* dstPath);
int32_t OrvenKit_IO_MakeDirectories(const char* path);
/// -1 for a file that is missing, or too large for the result.
int32_t OrvenKit_IO_GetFileSize(const char* path);
/// The number of bytes read, or -1.
int32_t OrvenKit_IO_ReadFileBytesEx(const char* path, std::span<uint8_t> buffer, int32_t offset, int32_t& outFileSize);
/// 32 lower-case hexadecimal digits, or none.
std::string OrvenKit_MD5File(const char* filename);

// Disk space.

/// Is asked before the library writes `size` bytes for the operation tagged `usage`: 1 to go on, 0 to refuse.
using RequireDiskSpaceHook = int32_t (*)(int32_t usage, int32_t size, void* context);

/// 1 for success.
int32_t OrvenKit_SetupRequireDiskSpaceHook(RequireDiskSpaceHook hook);
/// On the disk that holds `path`, which need not exist yet. 0 when that cannot be told.
uint64_t OrvenKit_GetDiskFreeSpace(const char* path);
/// Null when there is none.
const char* OrvenKit_GetRemovableDiskPath();

// Archives. A file is extracted whole or not at all, and never outside the folder that was named.

struct UnzipArgs {
    /// Folders, or wildcard patterns for whole entry names. Without `srcDirs` everything is taken.
    std::vector<std::string> srcDirs;
    std::vector<std::string> excludeDirs;
    std::function<void()> onBegin;
    /// Is given the file being written, and the bytes written so far of all files.
    std::function<void(const std::string& path, int32_t size)> onProgress;
    std::function<void()> onEnd;
    /// The output paths begin below the source folder, instead of at the archive's root.
    bool useSubUnzipPath = false;
    /// Counts and measures, and writes nothing.
    bool scanOnly = false;
};

struct UnzipTotals {
    int32_t fileCount = 0;
    int32_t totalBytes = 0;
    int32_t totalWroteBytes = 0;
};

/// Null when the archive could not be opened. Letting go of the last copy closes it.
using ZipHandle = std::shared_ptr<const Engine::ZipReader>;

/// 0 for success. It stops at the first entry that fails.
int32_t OrvenKit_Unzip(const char* zipFilePath, const char* outPath, int32_t usage, const UnzipArgs& args,
                       UnzipTotals& totals);
ZipHandle OrvenKit_ZipOpen(const char* zipFilePath);
/// -1 for an entry that is missing.
int32_t OrvenKit_ZipFileSize(const ZipHandle& zip, const char* name);
/// Into the folder `path`; with `flatten`, without the entry's own folders. The number of bytes written, or -1.
int32_t OrvenKit_UnzipFile(const ZipHandle& zip, const char* name, const char* path, bool flatten, int32_t usage);

// Asset bundles.

struct ABInfo {
    int32_t format = 0;
    /// Where the bundle's data begins in the file to open.
    int32_t offset = 0;
};

inline constexpr int32_t kBundleUsableInPlace = 1;
inline constexpr int32_t kBundleInputError = -1;
inline constexpr int32_t kBundleInvalid = -2;
inline constexpr int32_t kBundleNotHandled = -1000;

/// The engine's bundles compress each entry by itself, so a whole one is always usable in place.
int32_t AB_Decompress(const char* inputFilePath, const char* outputFilePath, int32_t& fileSize, int32_t usage,
                      void* context, ABInfo& abInfo);
/// The previous mask.
int32_t AB_SetDecompressMask(int32_t mask);
/// `fileSize` comes back above 0 only for a file with a head before its data, which the engine's bundles have not.
int32_t AB_GetHeadOffset(const char* path, int32_t& fileSize);

// JSON events: true when the text is JSON and the handler never said stop.

bool OrvenKit_JSONParseFromFile(const char* path, IJsonHandler& handler, JsonHandlerCallbackMask mask);
bool OrvenKit_JSONParseFromString(std::string_view source, IJsonHandler& handler, JsonHandlerCallbackMask mask);

// Keyed files: content scrambled with a key, behind an image. That stops a casual look, and no more.

/// 0 for success. `iconFile` may be empty.
int32_t BinFile_Create(const char* inFile, const char* iconFile, const char* outFile, std::string_view key);
/// Nothing for a missing or damaged file, or another key.
std::optional<Bytes> BinFile_Read(const char* path, std::string_view key);

// Crashes.

using SigHandleHook = int32_t (*)(int32_t code);

/// The hook hears of a memory fault inside a guarded section; the process then ends as it would have. 1 for success.
int32_t SigHandle_Setup(SigHandleHook hook);
/// Opens a guarded section on this thread, and gives their number.
int32_t SigHandle_BeginPCall();
void SigHandle_EndPCall();
void OrvenKit_DebugBreak();
[[noreturn]] void OrvenKit_CrashMe();

// Matrices. The result may be one of the arguments.

void OrvenKit_Math_Mat4_Inverse(Matrix4x4& out, const Matrix4x4& matrix);
void OrvenKit_Math_Mat4_Mul(Matrix4x4& out, const Matrix4x4& left, const Matrix4x4& right);
/// As many points as both have room for.
void OrvenKit_Math_Mat4_Mul_P3Array(std::span<Vector3> out, const Matrix4x4& matrix, std::span<const Vector3> points);

} // namespace OrvenKit::NativeCore::DLLAPI
