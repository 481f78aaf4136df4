// placeholder until the kernel layer lands
namespace tvlm_os_placeholder {}
