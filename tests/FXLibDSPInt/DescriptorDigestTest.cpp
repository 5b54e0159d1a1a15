// Every effect type's initial coefficient words and descriptor data, each
// pinned by a digest: the words as the DSP receives them, and the display
// name, sizes, wet/dry index and every parameter's label, place, default,
// text and value spec, and the wiring: source file names, edit-page places,
// program words and which function serves each callback, formatter and
// handler. A module's data may be rewritten in another form; these stay as
// they are.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <vector>

#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

namespace {

// FNV-1a over bytes, 64 bits.
class Digest {
public:
    // Feeds the bytes into the running state, so calls chain: hashing "ab" and then "c" gives the
    // same digest as "abc" in one call. Field boundaries leave no trace here; callers that need
    // them must hash a length or a terminator too. A size of 0 leaves the state as it was.
    void Bytes(const void* data, size_t size)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) {
            // The XOR comes before the multiplication, which is what makes this FNV-1a and not
            // FNV-1; swapping the two lines would change the digests pinned below. The product
            // wraps modulo 2^64, which is well defined for an unsigned type.
            value ^= p[i];
            value *= 0x100000001b3ull;
        }
    }
    // Hashes the object's bytes as they lie in memory, so the width of T and the byte order of the
    // machine are part of the digest: a 1 held in 16 bits adds two bytes, in 32 bits four.
    // Widening a descriptor field therefore changes its digest even when its value stays. T should
    // be a type without padding, whose bytes would be indeterminate.
    template <typename T>
    void Value(T value)
    {
        // The parameter hides the member of the same name here: this takes the address of the
        // argument, while Bytes updates the member.
        Bytes(&value, sizeof value);
    }
    // Keeps three cases apart: a null pointer adds the single byte 0xff, an empty string the
    // single byte 0, and other text its characters and a 0.
    void Text(const char* text)
    {
        if (text == nullptr) {
            // The type is spelled out because a plain 0xff is an int and would add four bytes
            // instead of one.
            Value<uint8_t>(0xff);
            return;
        }
        // The terminator is hashed as well, so that neighbouring texts cannot trade characters:
        // "ab" followed by "c" differs from "a" followed by "bc".
        Bytes(text, std::strlen(text) + 1);
    }
    uint64_t Get() const { return value; }

private:
    // The standard 64-bit offset basis of FNV, which is also what Get returns when nothing was
    // hashed.
    uint64_t value = 0xcbf29ce484222325ull;
};

// Hashes the count and then the words in order. Nothing else of the descriptor enters, so types
// that start from the same words share this digest, as rows 2, 9, 13 and 52 of the table below do.
uint64_t WordsDigest(const FXEffectDesc& desc)
{
    Digest d;
    d.Value(desc.initialWordCount);
    for (int32_t w = 0; w < desc.initialWordCount; ++w) d.Value(desc.initialWords[w]);
    return d.Get();
}

// Hashes what a descriptor says apart from its wiring. Function pointers enter only as yes-or-no
// answers, since their addresses change from one build to the next; which function it is belongs
// to FunctionNumbers. The order of the calls is part of the digest, so moving, adding or dropping
// a line here changes the data column for the types.
uint64_t DataDigest(const FXEffectDesc& desc)
{
    Digest d;
    d.Text(desc.name);
    d.Value(desc.paramCount);
    d.Value(desc.programSize);
    d.Value(desc.wetDryParam);
    // The comparison yields a bool and adds one byte: replacing one setup callback by another
    // leaves this digest alone and shows up in the wiring digest.
    d.Value(desc.setup != nullptr);
    for (int32_t p = 0; p < desc.paramCount; ++p) {
        // The parameter list is an array of pointers, so that a description can be shared between
        // types. Each of the first paramCount entries must be set, and so must its spec, because
        // both are followed without a test.
        const FXParamDesc& param = *desc.params[p];
        d.Text(param.label);
        d.Value(param.byteOffset);
        d.Value(param.textKind);
        d.Value(param.defaultValue);
        d.Text(param.format);
        d.Value(param.formatter != nullptr);
        const FXValueSpec& spec = *param.spec;
        d.Value(spec.valueType);
        d.Value(spec.maxTextLength);
        d.Value(spec.bitField);
        d.Value(spec.flags);
        d.Value(spec.minimum);
        d.Value(spec.maximum);
        // Tells only the default handler from a special one. Two different special handlers look
        // the same here and are told apart by their numbers in the wiring digest.
        d.Value(spec.handler == &FXDefaultParamHandler);
    }
    return d.Get();
}

// Numbers each callback, formatter and handler in the order the table first
// names it, so that a digest can say which function a descriptor points at
// without depending on where the linker put it.
class FunctionNumbers {
public:
    // Walks the whole table once in type order, with no digest to fill, just to hand out the
    // numbers. Afterwards each function of the table has its number, so a type's wiring digest
    // does not depend on which types were hashed before it.
    FunctionNumbers()
    {
        for (int32_t type = 0; type < FXEffectCount; ++type) Wiring(*FXEffectTable[type], nullptr);
    }
    // The source paths, edit-page places, program words and the function
    // behind every callback, formatter and handler of one type.
    uint64_t WiringDigest(const FXEffectDesc& desc) const
    {
        Digest d;
        // Passing the digest makes the same walk hash as it goes; the functions of a table entry
        // are found in the map with the numbers the constructor gave them.
        Wiring(desc, &d);
        return d.Get();
    }

private:
    // Looks the function up by address and hashes its number instead. Null is a key like the
    // others and gets a number of its own. The first function seen, the setup callback of type 0,
    // is number 0. Numbers follow first appearance, so a new function in an early type shifts the
    // later ones and can change the wiring digests of types that were not touched.
    template <typename F>
    void Function(F function, Digest* d) const
    {
        // Callbacks, formatters and handlers have different pointer types; turning them into plain
        // addresses lets one map hold them all.
        const void* key = function == nullptr ? nullptr : reinterpret_cast<const void*>(function);
        auto found = numbers.find(key);
        // The size is read before the entry goes in, so numbers run 0, 1, 2 without gaps. A
        // function that is not in the table gets the next free number when it is first looked up.
        if (found == numbers.end()) found = numbers.emplace(key, numbers.size()).first;
        // The cast fixes the width at four bytes; a size_t would add four or eight depending on
        // the platform and so change the digest.
        if (d != nullptr) d->Value(static_cast<uint32_t>(found->second));
    }
    // A source path is the compiler's name of the file, which depends on
    // where the tree was built: its file name is what a descriptor says.
    static const char* FileName(const char* path)
    {
        // strrchr must not be given a null pointer. The null is handed on, and Digest::Text hashes
        // it differently from an empty name.
        if (path == nullptr) return nullptr;
        // Keeps what follows the last slash: "a/b/c.cpp" becomes "c.cpp", and a name without a
        // slash is returned whole.
        const char* slash = std::strrchr(path, '/');
        return slash != nullptr ? slash + 1 : path;
    }
    // Serves both passes: without a digest it only numbers the functions, with one it also hashes.
    // Sharing the walk keeps the two in step. The order of visits, setup, modulation, level and
    // then formatter and handler of each parameter, decides the numbers, so changing it changes
    // the wiring column.
    void Wiring(const FXEffectDesc& desc, Digest* d) const
    {
        Digest scratch;
        // Without a digest the texts and values go into a scratch one that is thrown away, so the
        // lines below need no test of their own. Function gets the pointer itself, because it
        // tests for null and then skips the hashing.
        Digest& out = d != nullptr ? *d : scratch;
        out.Text(FileName(desc.sourcePath));
        // Records whether there are program words at all, so a type with a program size but no
        // words differs from one whose words are present.
        out.Value(desc.programWords != nullptr);
        // The pointer is tested in the loop condition because programSize may be above 0 while
        // there are no words to read. The size itself is hashed by DataDigest.
        for (int32_t w = 0; desc.programWords != nullptr && w < desc.programSize; ++w)
            out.Value(desc.programWords[w]);
        Function(desc.setup, d);
        Function(desc.modulation, d);
        Function(desc.level, d);
        for (int32_t p = 0; p < desc.paramCount; ++p) {
            const FXParamDesc& param = *desc.params[p];
            out.Text(FileName(param.sourcePath));
            out.Value(param.position);
            out.Value(param.size);
            Function(param.formatter, d);
            // The handler hangs on the value spec, not on the parameter, so parameters that share
            // a spec share the handler as well.
            Function(param.spec->handler, d);
        }
    }

    // Mutable because WiringDigest is const while a lookup may add an entry. For descriptors of
    // the table it adds nothing, since the constructor has already met their functions.
    mutable std::map<const void*, size_t> numbers;
};

// Builds the effect index before each test and frees it after, so that the tests of this fixture
// do not depend on the order they run in.
class DescriptorDigest : public ::testing::Test {
protected:
    void SetUp() override { FXBuildEffectIndex(); }
    void TearDown() override { FXFreeEffectIndex(); }
};

// clang-format off
struct DigestRow {
    // The index into FXEffectTable; the test looks the descriptor up by this number and not by the
    // position of the row.
    int32_t type;
    uint64_t words;
    uint64_t data;
    // Unlike the other two, this one depends on the whole table, because the function numbers are
    // given out across all types.
    uint64_t wiring;
};
// One row per type, in type order. Rows 109 to 153 and rows 181, 183 and 191 repeat row 0 in all
// three columns. Rows may also agree in one column alone: types 2 and 9 start from the same words
// but differ in data and wiring. After an intended change, compare which columns moved: a changed
// text or default belongs in the data column only, a changed callback at least in the wiring
// column.
constexpr DigestRow kDigests[] = {
//   type  initial words          descriptor data        wiring
    {  0, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {  1, 0x36d48d92a2e99b14ull, 0xf6213f649cc03131ull, 0x4bb99143cbceefb4ull},
    {  2, 0x9474022dd79d24cdull, 0x95d1846385b12198ull, 0xf6afe6e314f5099eull},
    {  3, 0x4429de55b0a2d99cull, 0xc81eb55ff0d45079ull, 0x8fda03a09c1b8a9bull},
    {  4, 0x6b442cd5e33c8b00ull, 0x58823a2b300803c1ull, 0x2a50dd91cb115dfcull},
    {  5, 0x3602a388ad68bcdeull, 0xa68e5ba9cd583ab2ull, 0xd2cda9cd37187a5eull},
    {  6, 0x0aada1edbfae7c8full, 0x5508c593c30cb6b2ull, 0x137cf2e216812486ull},
    {  7, 0xcb16845b1c889825ull, 0xae7e662bb456c278ull, 0x4484962a37f70954ull},
    {  8, 0x5b9ebc9c0dbf454bull, 0xc364396f4d91bc5aull, 0x8af6145b262d02deull},
    {  9, 0x9474022dd79d24cdull, 0xf65f42653f4b5940ull, 0x74689acb7f2b8005ull},
    { 10, 0x5b9ebc9c0dbf454bull, 0x6d8eabfc541882d2ull, 0x501084f608b9599aull},
    { 11, 0xedbd56cd2ebba0e1ull, 0x75c40f287f25992cull, 0xfd04a28b49dbdad1ull},
    { 12, 0x688dcb50a5f8ca5cull, 0xf537e3ba55062fd6ull, 0xf7c6efe44af21d24ull},
    { 13, 0x9474022dd79d24cdull, 0xa8ab3eb03e4b0292ull, 0x0329591c397eb474ull},
    { 14, 0xb63594ee42af6151ull, 0x83c65fa74f2ee071ull, 0xaa68da7788630caeull},
    { 15, 0x0aada1edbfae7c8full, 0x5e6ff05df3e1cac7ull, 0xccacbc07cfb6433eull},
    { 16, 0x6f51ee555c1c91b0ull, 0xed8dc5eb9f45181cull, 0xe60f1e10b0309b9eull},
    { 17, 0x2955378b2a8947afull, 0x27e8b7bcebb84552ull, 0x5c77b86989f416feull},
    { 18, 0x6987e463baf24dd3ull, 0x8585cdcfa578ffbfull, 0xca92bfe743167754ull},
    { 19, 0xeb79b08dd7206a2bull, 0xebee4baa0d0723abull, 0x5416e00ac4eca530ull},
    { 20, 0xa2fa3959742be894ull, 0x936863a4ba0a80cfull, 0xd484b162f426711aull},
    { 21, 0x2eae13cc2904cbb9ull, 0x65da27a8754560baull, 0x4b8e2fc52b927f6dull},
    { 22, 0x31a923f7958349a8ull, 0x6e5ba05035cef734ull, 0xd0deaf6e48e915b9ull},
    { 23, 0xeb76e33872edd168ull, 0xb2be9003e9902a75ull, 0xfdcdc910d2b70376ull},
    { 24, 0x436f7f491e19399aull, 0x4fa4a53283434703ull, 0xcf5963e9a516c336ull},
    { 25, 0xf4eb5a8c7c9a77f8ull, 0x05b2352b20aec4c9ull, 0xb7fbf13b4f5e954aull},
    { 26, 0xb7c1cb83add5c78eull, 0x2a80cc8ebd5ec951ull, 0x0c46e6d6b2fe1822ull},
    { 27, 0x28b48a3288dec4e2ull, 0x3f3aee9f2de8c1c4ull, 0x1589cc42ea3d440aull},
    { 28, 0xd80c08d492707978ull, 0x59d287d9a60446d9ull, 0x98c23732ed109df8ull},
    { 29, 0x97ab077c7e11945dull, 0x77731d58c9475e30ull, 0x3d7734737b598069ull},
    { 30, 0x2955378b2a8947afull, 0xdb1a440261feb2a4ull, 0x707ab9c9fbaf007bull},
    { 31, 0x2955378b2a8947afull, 0xd8c236d4619f4d43ull, 0xc8819a4b6b2c2aadull},
    { 32, 0x6f51ee555c1c91b0ull, 0x2585b89acbb0f08eull, 0x64d6c9b52a6c0b93ull},
    { 33, 0x28b48a3288dec4e2ull, 0xe4467e5c62916235ull, 0xcc078af884ba6af8ull},
    { 34, 0x688dcb50a5f8ca5cull, 0xf6cf9e3455b98e90ull, 0x726af4ea1d6adea9ull},
    { 35, 0x6f51ee555c1c91b0ull, 0x61faeddbe1c7f005ull, 0x7f1c2e99e1b92581ull},
    { 36, 0x28b48a3288dec4e2ull, 0x7e7a3098473672ebull, 0xf15328dce52b8473ull},
    { 37, 0x28b48a3288dec4e2ull, 0xf03fc6c38bc85235ull, 0x8faab4803b356342ull},
    { 38, 0xd80c08d492707978ull, 0x68921582354a866dull, 0x6101835f9a48c33bull},
    { 39, 0xb9fc0fce594e8eaaull, 0x749c4ce2e6ea478cull, 0x3b127bfd0fff9d47ull},
    { 40, 0x28967e29bcba8587ull, 0x7d41afc3cb148df4ull, 0xe08e87be8084b1aaull},
    { 41, 0x2cb301709dbce9c6ull, 0x2cd8ef5531f95472ull, 0xdbec5b3a9d9a3517ull},
    { 42, 0xcef38d3192dc4ec7ull, 0x97282cc1399b15bbull, 0x7e16b2df455d48ccull},
    { 43, 0xd4823e9bc94e4f2aull, 0x83572b81bab35c16ull, 0xe82d5f6ebde1ea53ull},
    { 44, 0x5b9ebc9c0dbf454bull, 0x632fc6874fd0ae27ull, 0x54223f84a6b53fbdull},
    { 45, 0x43d3754ece1cfdc6ull, 0xd260897596c6fbd1ull, 0x438baf1cda3c24bbull},
    { 46, 0x0677f2c81215df7dull, 0xb5324f1f0a437cf7ull, 0xbf9ef3842489d1ebull},
    { 47, 0x28b48a3288dec4e2ull, 0xaf698b39b2aca409ull, 0x47143c535871c204ull},
    { 48, 0x2955378b2a8947afull, 0x1048d16b910084ecull, 0x90a595cfe6ab9fd7ull},
    { 49, 0x0eacb416c8921783ull, 0x172de72b0b331724ull, 0xae5da8f7bd90a08aull},
    { 50, 0x0eacb416c8921783ull, 0x22f20103cb0e3fa2ull, 0x5f1373a93efd5617ull},
    { 51, 0x0eacb416c8921783ull, 0x0f288fe8519dbdc4ull, 0xab7d4a1b9c475ff1ull},
    { 52, 0x9474022dd79d24cdull, 0x0b88da0fd59aca18ull, 0xcd3732ff96ead60aull},
    { 53, 0xedbd56cd2ebba0e1ull, 0xec4af1595e546462ull, 0xe638d4faaefcf87dull},
    { 54, 0x10b992750d04ea58ull, 0x8bb6ef1a20415248ull, 0xd5196c875f02a258ull},
    { 55, 0x27c29b3c11dfeb48ull, 0xe0764bbd80683474ull, 0xc8023a76955e996bull},
    { 56, 0x855a15ae20987946ull, 0x76c521420391db87ull, 0x54aef76cf8873e1dull},
    { 57, 0xb820cb67da5905d4ull, 0x1f125de6e7451207ull, 0xcfef1160aa89c5f6ull},
    { 58, 0x610c3c9e7d9a740aull, 0xb49a15092c0892a6ull, 0x7aaf0c564b944542ull},
    { 59, 0x81ca9d4bdd58f2caull, 0x8a760c12fe4ade46ull, 0x6f81f65634c37f51ull},
    { 60, 0x576d30ad2ac07e77ull, 0xccff2b3029f553d7ull, 0xe66321ecd787553eull},
    { 61, 0x37b953a314b4fe56ull, 0x22b30318d09e96cdull, 0x5a0247ea55849009ull},
    { 62, 0xa705401be23bdca0ull, 0xf3571e90db6f7fbaull, 0x608397f81667b257ull},
    { 63, 0x3d3d638c70242528ull, 0x9b6c65c94e865370ull, 0x193cde8456f278deull},
    { 64, 0x27c29b3c11dfeb48ull, 0xc93488cb52a3329full, 0xad3684a988d37397ull},
    { 65, 0x855a15ae20987946ull, 0x9a6774b5bf0239e8ull, 0xbb130b58e3b1952bull},
    { 66, 0xb820cb67da5905d4ull, 0x35429f7308a452f6ull, 0x6c84643938015c35ull},
    { 67, 0x610c3c9e7d9a740aull, 0x4de5a7718dc6375eull, 0x0f88204f3269cc72ull},
    { 68, 0x576d30ad2ac07e77ull, 0x323a31b3a49715d5ull, 0x4ca21b1be7bdb9a9ull},
    { 69, 0x37b953a314b4fe56ull, 0xc767665d886482aaull, 0xae86ca536171fd7full},
    { 70, 0x6593e20d98a92821ull, 0xd1277a20ac75f276ull, 0xb9ecc7362f28292dull},
    { 71, 0x6593e20d98a92821ull, 0x490ccd24793e065aull, 0xb623222351ffe8edull},
    { 72, 0x6593e20d98a92821ull, 0x6d392bdd59e4a782ull, 0x30bfa31ee457c752ull},
    { 73, 0x6593e20d98a92821ull, 0xe3be6edf594728f5ull, 0x815407e0fb0e60b7ull},
    { 74, 0xb67a98315b9439cfull, 0x6ef98c82cf5aa321ull, 0x4438b3a8c72ef744ull},
    { 75, 0xb67a98315b9439cfull, 0xa999f0a64956648bull, 0x967a833cd6921444ull},
    { 76, 0x0303c4b0e889d02eull, 0x0fd264b26c77d2b9ull, 0x64674f17fd5f6e33ull},
    { 77, 0x5a3e3b8a55527969ull, 0x0e29414526e9c23eull, 0xd0f83faab3cc4414ull},
    { 78, 0x617ba1154c66dd42ull, 0x730c93f1aa78fe85ull, 0xfa5b7d90ad55bc09ull},
    { 79, 0xb6f90ffbb6c5abfbull, 0xb940be4ef479685cull, 0x2b0eac5005a2b108ull},
    { 80, 0x5a3e3b8a55527969ull, 0x6712bee29cb408ffull, 0x7a6382bbbed7b2edull},
    { 81, 0x5a3e3b8a55527969ull, 0xf7b9ffc954c0abb1ull, 0x831ecf3195588bc5ull},
    { 82, 0xd38a1c701136044aull, 0x113b152ab6ccf6a2ull, 0x002ea59232e1bc3full},
    { 83, 0x2e8661b2c9d49da0ull, 0xf8440372a90c8815ull, 0xa1a306d6decd3c2bull},
    { 84, 0x0632e920a538c1e8ull, 0x8951435bbdf7337full, 0xfd3418b43f219c3full},
    { 85, 0x617ba1154c66dd42ull, 0x742b522f11393486ull, 0x87c3689ae3da9aa4ull},
    { 86, 0x5a3e3b8a55527969ull, 0x9970731e5abb938full, 0x515316de7f7765d2ull},
    { 87, 0xa29fdd3ea134aedfull, 0x7a1d43e363b4d288ull, 0xf19625b74c370c4full},
    { 88, 0xd95ae7085bdd42a6ull, 0x0aeaed660097da3aull, 0x970db7e745a9659cull},
    { 89, 0x5a3e3b8a55527969ull, 0x2b9f39fa915df6d4ull, 0xd75ff942afcdedc2ull},
    { 90, 0xb05d7fdedcf349dcull, 0xdd3045a574e96602ull, 0x8a4ff9ffab89ea3dull},
    { 91, 0x54bc7948e3446092ull, 0xa2386a78ec4eb2ffull, 0xa20008e97986aba9ull},
    { 92, 0x4a62ace1902267ddull, 0x475b694aa03b3c51ull, 0xa3a09f676e6bced2ull},
    { 93, 0xd95ae7085bdd42a6ull, 0x0f4bf43a8bc66b15ull, 0x3906ef020764c1abull},
    { 94, 0x4a62ace1902267ddull, 0x9a62dac32e5db3f7ull, 0x07646a82ee02fe89ull},
    { 95, 0xa29fdd3ea134aedfull, 0x7b17272ec46b4ac6ull, 0x441673b9c20bf404ull},
    { 96, 0x4a62ace1902267ddull, 0xc4fd25a21cd58f13ull, 0xc2c3b32baa3c0448ull},
    { 97, 0x4a62ace1902267ddull, 0x4b75d228ed2b3b4eull, 0x2f3183c5daf33398ull},
    { 98, 0x76cbef58bf3c1cc6ull, 0x627b7983d508dfcfull, 0x96f1ab77f8b51816ull},
    { 99, 0xbb908e27afeb9e8full, 0x4f7e99eb2fee39a3ull, 0x1ac5ff2d8849b157ull},
    {100, 0xbbab1804d709dc8dull, 0xacba817ed9d0f27eull, 0x21a13a0d86104e49ull},
    {101, 0x708f2a04d7ea18d7ull, 0xbcfd5e9eaa65f279ull, 0x26231b20595c397dull},
    {102, 0x2e8661b2c9d49da0ull, 0x8f3952535c102ae6ull, 0xe6c00aa5d5a019c2ull},
    {103, 0x1fb1a2a9312ee56cull, 0x1b31b061b6d5ed30ull, 0x8783e5911e273f6cull},
    {104, 0x4054391284f4734bull, 0x2d731525fb33ff7aull, 0xda5bfc706180978cull},
    {105, 0x39855568a7c63445ull, 0xc593da5cd3643f49ull, 0xe055a25d1e428739ull},
    {106, 0xb05d7fdedcf349dcull, 0x03db07c459a44956ull, 0x6e999cc42352fa0full},
    {107, 0xb05d7fdedcf349dcull, 0x30bff36b4ba252beull, 0xcc8c27fbaee53d64ull},
    {108, 0x0f9dc440c919e1a9ull, 0xce3b166ce7e29536ull, 0xead937ad4b69a62cull},
    {109, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {110, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {111, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {112, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {113, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {114, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {115, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {116, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {117, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {118, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {119, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {120, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {121, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {122, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {123, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {124, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {125, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {126, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {127, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {128, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {129, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {130, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {131, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {132, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {133, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {134, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {135, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {136, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {137, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {138, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {139, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {140, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {141, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {142, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {143, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {144, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {145, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {146, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {147, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {148, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {149, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {150, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {151, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {152, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {153, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {154, 0x944a39bf8700e09cull, 0x429107c00034ceacull, 0x1349f241908da8deull},
    {155, 0x9e2f838f0860425full, 0x6eeb2859b9415badull, 0x1d6d8f941a448c88ull},
    {156, 0xb72cebeba48fd6d5ull, 0x594d597c578d3382ull, 0x4bed37e317ec6afeull},
    {157, 0x479c9b304feaab73ull, 0xaa953f6e7c7d4243ull, 0x2e1800f733153555ull},
    {158, 0x68a4613b7119b095ull, 0x80d60ff9691ac35dull, 0xad9d4a4a206ceab1ull},
    {159, 0x0a058dbce90e69dcull, 0x6f55790d5527703cull, 0x89f3b202b249c91bull},
    {160, 0xf4eb5a8c7c9a77f8ull, 0x5a5ef97c2a663985ull, 0x92fa2d466c9fc4faull},
    {161, 0x022174eb270061f9ull, 0x6423d1695914a47eull, 0xdd794fd54870355bull},
    {162, 0x6fc2921fcb5b5d77ull, 0x0956c29a95d18ac7ull, 0xc204a1f9efbe5ef6ull},
    {163, 0x6fc2921fcb5b5d77ull, 0xe81ec974024a8578ull, 0x10714a0fbc1489f1ull},
    {164, 0xb4ec27865caba30dull, 0xbb4e6adbe2ee2fd8ull, 0xc1d1029279d8ee92ull},
    {165, 0x27c29b3c11dfeb48ull, 0x00d7138f36b667e0ull, 0xf0bb77035cea61b8ull},
    {166, 0x95fbc40900d8bf44ull, 0xec63cbf3edd53e3bull, 0xa6aa2dc552ce957dull},
    {167, 0xb27b0e1b6c188640ull, 0x4f9f8b27f3ddfbdeull, 0x999c5e2b2e61099aull},
    {168, 0x27c29b3c11dfeb48ull, 0xdc11d21e2e63c840ull, 0x3affb67767c30c6bull},
    {169, 0x95fbc40900d8bf44ull, 0x7ee0d791c9312775ull, 0x108662308ae64650ull},
    {170, 0xf3086cd5bf7b1818ull, 0x39e6fb45e7931e08ull, 0x7c1d2b4d927f959full},
    {171, 0x2955378b2a8947afull, 0x878ab193659e4f72ull, 0x4d1c5322ee1ac860ull},
    {172, 0x77f168ea3b0a5eddull, 0x5637624809dfef62ull, 0xdc81b4b1888c8e67ull},
    {173, 0x75c5a6234db271e8ull, 0x8a75394a57322a88ull, 0x6eb88822acb4c0e5ull},
    {174, 0x75c5a6234db271e8ull, 0xc1d92667363f31d1ull, 0x32dc7c19cfeefb07ull},
    {175, 0x43d3754ece1cfdc6ull, 0x4bc5f802d60fcaeaull, 0x8e5fa3b8f21cec0cull},
    {176, 0x688dcb50a5f8ca5cull, 0x206f5001ce12760eull, 0xd64edd25a402b0ddull},
    {177, 0x688dcb50a5f8ca5cull, 0x47808316bdc12fa2ull, 0x0cade2ebeffe6c21ull},
    {178, 0xec0554043b8263b5ull, 0xd01a8d831d12ef5dull, 0x377bde855d62ae6bull},
    {179, 0xff7681454e51c055ull, 0x29bce5befd7610e7ull, 0xd156ae8ae99dd58bull},
    {180, 0x2fc3e0f5df528a94ull, 0x92e728d8a52d92b9ull, 0xaf4d6e99a172203full},
    {181, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {182, 0x2fc3e0f5df528a94ull, 0x674ac05fefb4dc64ull, 0x20e6f27516b12664ull},
    {183, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {184, 0x54151318721b169bull, 0x62e875eee0f02a5cull, 0xe317f755214b423aull},
    {185, 0xd14af122b4e81b4eull, 0x12a21dd2db5865a6ull, 0x466ba2891f8bc2afull},
    {186, 0xd14af122b4e81b4eull, 0x1a22c5b1c67b7713ull, 0xbb18a980d061301cull},
    {187, 0xd14af122b4e81b4eull, 0x012e1e5e1e67fb8cull, 0xcade5021487de4d2ull},
    {188, 0xd14af122b4e81b4eull, 0xa093ccf66d8ea019ull, 0xc5fdb015512a83feull},
    {189, 0x19553a320959ba32ull, 0x287a1bccb4c16723ull, 0xb4cfff656b39df35ull},
    {190, 0x384ca67311039257ull, 0xcc3bd6768c299866ull, 0x6a5f6792623e378aull},
    {191, 0x96823a537c2613e0ull, 0x171ae7e226d5253dull, 0xb7de6651cc6889b5ull},
    {192, 0xb72cebeba48fd6d5ull, 0x9e3f822b1739950full, 0x54758c35039646ffull},
    {193, 0xff0107a5f8b9cca5ull, 0xffcc579457c6e459ull, 0x852cd695d8853777ull},
    {194, 0xf1c0f282e5782e1bull, 0xb772340b6b05312aull, 0x73906f90cceeeba0ull},
    {195, 0x51ea46cd0bee2cf9ull, 0x0d1cc2b979d4df3full, 0xb5b23c009568b313ull},
    {196, 0x51ea46cd0bee2cf9ull, 0x65c10c18cf1ade46ull, 0x5f930e6107ce5948ull},
    {197, 0x51ea46cd0bee2cf9ull, 0xcdbe5dfc7c605ba1ull, 0x9803c45a20ed69e2ull},
    {198, 0x51ea46cd0bee2cf9ull, 0x4e18ca36e80585b7ull, 0xab898a6c11953d2eull},
};
// clang-format on

TEST_F(DescriptorDigest, EveryTypeKeepsItsWordsAndData)
{
    // Catches a type that was added or removed without its row. It is fatal because the rows index
    // the table: with fewer types than rows the loop would read past the end of it. The cast
    // avoids comparing a signed with an unsigned number.
    ASSERT_EQ(static_cast<int32_t>(std::size(kDigests)), FXEffectCount);
    // Made once for all rows, since the constructor walks the whole table and the numbers are the
    // same for each row.
    const FunctionNumbers numbers;
    for (const DigestRow& row : kDigests) {
        // Adds the type number to a failure message. The checks below do not stop the test, so one
        // run reports each type that differs and in which of the three digests.
        SCOPED_TRACE(row.type);
        const FXEffectDesc& desc = *FXEffectTable[row.type];
        EXPECT_EQ(WordsDigest(desc), row.words) << desc.name;
        EXPECT_EQ(DataDigest(desc), row.data) << desc.name;
        EXPECT_EQ(numbers.WiringDigest(desc), row.wiring) << desc.name;
    }
}

// The digests tell one changed word, one changed default and one changed
// bit field apart from the original.
TEST_F(DescriptorDigest, OneChangeAltersTheDigest)
{
    // Type 1 serves as the sample. The test needs it to have at least one initial word and one
    // parameter, because it changes the last word and the first parameter.
    const FXEffectDesc& desc = *FXEffectTable[1];
    std::vector<int32_t> words(desc.initialWords, desc.initialWords + desc.initialWordCount);
    // Flips the lowest bit of the last word, the smallest change at the far end, which also shows
    // that the digest reads the list to its end.
    words.back() ^= 1;
    // Copies the pointers and not what they point at. The vectors that replace the words and
    // parameters must therefore live as long as the changed descriptor is used.
    FXEffectDesc changed = desc;
    changed.initialWords = words.data();
    EXPECT_NE(WordsDigest(changed), WordsDigest(desc));

    std::vector<FXParamDesc> params;
    for (int32_t p = 0; p < desc.paramCount; ++p) params.push_back(*desc.params[p]);
    // A copy that is not in use yet: the copied parameter still points at the original spec until
    // its pointer is changed further down.
    FXValueSpec spec = *params[0].spec;
    std::vector<const FXParamDesc*> pointers;
    // The addresses are taken in a loop of their own, after the vector has its final size; a
    // push_back could move the elements and leave earlier pointers dangling.
    for (const FXParamDesc& param : params) pointers.push_back(&param);
    changed = desc;
    changed.params = pointers.data();
    // The control for the checks that follow: an untouched copy at other addresses gives the same
    // digest. It shows that contents are hashed and not pointers, so a later difference comes from
    // the change made.
    EXPECT_EQ(DataDigest(changed), DataDigest(desc));
    params[0].defaultValue ^= 1;
    EXPECT_NE(DataDigest(changed), DataDigest(desc));
    // A second flip of the same bit restores the default, as 50 becomes 51 and then 50 again, so
    // that the next check sees the bit field alone.
    params[0].defaultValue ^= 1;
    spec.bitField ^= 0x100;
    params[0].spec = &spec;
    EXPECT_NE(DataDigest(changed), DataDigest(desc));

    // Another type's handler behind a parameter, or another formatter.
    const FunctionNumbers numbers;
    // Undoes the bit field change by copying the original over it. The first parameter goes on
    // pointing at this copy, so the changed descriptor equals the original again and edits to the
    // copy take effect at once.
    spec = *desc.params[0]->spec;
    EXPECT_EQ(numbers.WiringDigest(changed), numbers.WiringDigest(desc));
    const FXEffectDesc& other = *FXEffectTable[2];
    spec.handler = other.params[0]->spec->handler;
    // Guards the next check: if both types used the same handler, the digests would rightly agree
    // and the expectation would fail for no fault of the digest.
    ASSERT_NE(spec.handler, desc.params[0]->spec->handler);
    EXPECT_NE(numbers.WiringDigest(changed), numbers.WiringDigest(desc));
    // Puts the original handler back, so that the formatter is the only difference left.
    spec = *desc.params[0]->spec;
    // Works from either state: a parameter without a formatter gets one, and a parameter with one
    // loses it. Null has a number of its own, so the digest changes in both cases.
    params[0].formatter = params[0].formatter == nullptr ? &FXFormatWetDry : nullptr;
    EXPECT_NE(numbers.WiringDigest(changed), numbers.WiringDigest(desc));
}

}  // namespace
