// The baked pictures live in this library's resources.
namespace rolvex_baked {
int anchor() { return 0; }
}  // namespace rolvex_baked
