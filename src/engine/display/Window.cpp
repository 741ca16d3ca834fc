/*
 * Owns the SDL window, its GL context and at most one open gamepad, and turns SDL events into
 * WindowEvent records. Open stores its handles only once both window and context exist, so a
 * failed Open leaves the object closed and Close has nothing to undo. PollEvents keeps the state
 * that later events depend on: the window size, which scales touch positions, the gamepad in use,
 * and both stick axes, since SDL reports one axis at a time. Swap, SetTitle and DrawableSize need
 * an open window.
 */
#include "engine/display/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/base/Log.h"

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// The system's GL driver keeps a few blocks until exit and is unloaded before the leak check
// runs, which would leave those blocks without a name. Keep its libraries loaded, so the
// check can name them and its suppressions (scripts/lsan.supp) can match.
void KeepGraphicsLibrariesLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            // RTLD_NOLOAD finds only libraries that are already loaded, so this brings in nothing
            // new; RTLD_NODELETE then marks them to stay until exit.
            if (name && (std::strstr(name, "/dri/") || std::strstr(name, "GLX") || std::strstr(name, "libGL") ||
                         std::strstr(name, "gallium") || std::strstr(name, "LLVM") || std::strstr(name, "glapi")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero lets the walk go on to the next library; any other value would end it.
            return 0;
        },
        nullptr);
}
#else
void KeepGraphicsLibrariesLoaded() {}
#endif

// The keys the game reads; others are not passed on.
Key MapKey(SDL_Keycode k) {
    // SDL names letter keys by their lower-case character, with or without Shift, so one range
    // covers them. Letters not listed become Unknown, which PollEvents drops.
    if (k >= SDLK_a && k <= SDLK_z) {
        switch (k) {
            case SDLK_a: return Key::A;
            case SDLK_d: return Key::D;
            case SDLK_s: return Key::S;
            case SDLK_w: return Key::W;
            case SDLK_q: return Key::Q;
            case SDLK_e: return Key::E;
            case SDLK_r: return Key::R;
            case SDLK_f: return Key::F;
            case SDLK_p: return Key::P;
            case SDLK_m: return Key::M;
            default: return Key::Unknown;
        }
    }
    // Needs Num0 to Num9 to stay consecutive in Key: SDLK_7 is 7 above SDLK_0 and so gives Num7.
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_RETURN: return Key::Enter;
        case SDLK_SPACE: return Key::Space;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_F1: return Key::F1;
        case SDLK_F2: return Key::F2;
        case SDLK_F3: return Key::F3;
        case SDLK_F4: return Key::F4;
        default: return Key::Unknown;
    }
}

// The instance id belongs to one connected device for as long as it stays connected, while the
// device index used for opening shifts as others come and go.
SDL_JoystickID GamepadInstance(void* pad) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(pad)));
}

// The first connected gamepad but `skip`; nullptr when there is none.
void* OpenFirstGamepad(SDL_JoystickID skip) {
    // Here `i` is a device index but `skip` an instance id, so the index is translated before they
    // are compared. A pad that fails to open is passed over and the next one tried. With -1, which
    // no connected device has, none is skipped.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i) && SDL_JoystickGetDeviceInstanceID(i) != skip)
            if (SDL_GameController* pad = SDL_GameControllerOpen(i)) return pad;
    return nullptr;
}

// Maps SDL's -32768..32767 to -1..1. The range is lopsided: -32768 / 32767 is slightly below -1,
// which the clamp brings back to -1.
float StickAxis(Sint16 v) {
    const float f = static_cast<float>(v) / 32767.0f;
    return f < -1.0f ? -1.0f : f > 1.0f ? 1.0f : f;
}

}  // namespace

Window::Window() = default;

Window::~Window() { Close(); }

// Only looks for a non-empty X11 or Wayland display name in the environment; it does not try to
// connect, so Open can still fail after true.
bool Window::DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

bool Window::Open(const std::string& title, int w, int h) {
    // Stops SDL from making mouse events out of touches and touches out of the mouse; otherwise
    // one press could arrive twice, as pointer 0 and as a finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("No window: SDL could not start video (") + SDL_GetError() + ").");
        return false;
    }
    // SDL reads these attributes while creating the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* win = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!win) {
        Log::Error(std::string("No window: ") + SDL_GetError());
        // Gives back what SDL_Init took; SDL counts the starts of each subsystem, so every failure
        // after it needs this.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
        return false;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(win);
    // Comes after context creation because that is what loads the driver, and before the check
    // because a failed attempt may have loaded parts of it too.
    KeepGraphicsLibrariesLoaded();
    if (!ctx) {
        Log::Error(std::string("No OpenGL 3.3 core context: ") + SDL_GetError());
        SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
        return false;
    }
    // The context must be current before the glGetString calls below can answer.
    SDL_GL_MakeCurrent(win, ctx);
    // Asks Swap to wait for the display's refresh. A driver may refuse, and the window is used all
    // the same.
    SDL_GL_SetSwapInterval(1);
    window = win;
    context = ctx;
    width = w;
    height = h;
    // SDL also queues an added event for pads present at the start; PollEvents ignores it when
    // this call has already opened one.
    gamepad = OpenFirstGamepad(-1);
    Log::Message(std::string("Window open: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", OpenGL " +
                 reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return true;
}

void Window::Close() {
    // Makes a repeated Close, or one after a failed Open, do nothing; quitting the subsystems
    // again would release starts that are not this window's.
    if (!window) return;
    // The pad is closed while its subsystem still runs, and the context is deleted before the
    // window it was made for.
    if (gamepad) SDL_GameControllerClose(static_cast<SDL_GameController*>(gamepad));
    gamepad = nullptr;
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    SDL_DestroyWindow(static_cast<SDL_Window*>(window));
    context = nullptr;
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

void Window::DrawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window), &w, &h); }

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(static_cast<SDL_Window*>(window), title.c_str()); }

void Window::Swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window)); }

bool Window::Rumble(float low, float high, uint32_t milliseconds) {
    if (!gamepad) return false;
    // Clamped first, since converting a float outside the range of Uint16 is undefined. 0.5 gives
    // 32767, and 2.0 counts as 1 and gives 65535.
    auto scale = [](float v) { return static_cast<Uint16>((v < 0 ? 0 : v > 1 ? 1 : v) * 65535.0f); };
    return SDL_GameControllerRumble(static_cast<SDL_GameController*>(gamepad), scale(low), scale(high), milliseconds) ==
           0;
}

void Window::PollEvents(std::vector<WindowEvent>& out) {
    out.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Made anew for each event, so fields a case leaves alone keep their defaults, such as
        // pointerId 0 for the mouse.
        WindowEvent we{};
        switch (e.type) {
            case SDL_QUIT:
                we.type = WindowEvent::Type::Quit;
                out.push_back(we);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    // SDL sends this for every size change, including those made by the program,
                    // while SDL_WINDOWEVENT_RESIZED leaves those out.
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        width = e.window.data1;
                        height = e.window.data2;
                        we.type = WindowEvent::Type::Resized;
                        we.x = static_cast<float>(width);
                        we.y = static_cast<float>(height);
                        out.push_back(we);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        we.type = WindowEvent::Type::FocusGained;
                        out.push_back(we);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        we.type = WindowEvent::Type::FocusLost;
                        out.push_back(we);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        we.type = WindowEvent::Type::Minimized;
                        out.push_back(we);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        we.type = WindowEvent::Type::Restored;
                        out.push_back(we);
                        break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Mouse events that stem from a touch are dropped, as the finger cases report
                // them; other buttons than the left give no pointer events.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                we.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Type::PointerDown : WindowEvent::Type::PointerUp;
                we.x = static_cast<float>(e.button.x);
                we.y = static_cast<float>(e.button.y);
                out.push_back(we);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                we.type = WindowEvent::Type::PointerMove;
                we.x = static_cast<float>(e.motion.x);
                we.y = static_cast<float>(e.motion.y);
                out.push_back(we);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                we.type = e.type == SDL_FINGERDOWN ? WindowEvent::Type::PointerDown
                          : e.type == SDL_FINGERUP ? WindowEvent::Type::PointerUp
                                                   : WindowEvent::Type::PointerMove;
                // Folds SDL's 64-bit finger id into a small number and adds 1 to keep 0 for the
                // mouse: finger 0 becomes pointer 1.
                we.pointerId = 1 + static_cast<int>(e.tfinger.fingerId % 1000);
                // SDL gives touch positions as fractions of the window: 0.5 across a window 540
                // wide becomes 270.
                we.x = e.tfinger.x * static_cast<float>(width);
                we.y = e.tfinger.y * static_cast<float>(height);
                out.push_back(we);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // A held key sends repeated downs; only the real press and the release go on.
                if (e.key.repeat) break;
                we.type = e.type == SDL_KEYDOWN ? WindowEvent::Type::KeyDown : WindowEvent::Type::KeyUp;
                we.key = MapKey(e.key.keysym.sym);
                if (we.key != Key::Unknown) out.push_back(we);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // For this event `which` is a device index, as SDL_GameControllerOpen expects.
                // While one pad is open, further ones are left alone.
                if (!gamepad) gamepad = SDL_GameControllerOpen(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                // `which` is the instance id here; another pad leaving changes nothing.
                if (!gamepad || GamepadInstance(gamepad) != e.cdevice.which) break;
                SDL_GameControllerClose(static_cast<SDL_GameController*>(gamepad));
                // The leaving pad is excluded by id, so it cannot be picked again if SDL still
                // lists it. Another connected pad takes over, or gamepad becomes null.
                gamepad = OpenFirstGamepad(e.cdevice.which);
                // The stick that was held is gone: release it.
                lastStickX = lastStickY = 0.0f;
                // x and y are still 0 here, which reports a centred stick.
                we.type = WindowEvent::Type::StickMoved;
                out.push_back(we);
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (!gamepad || e.caxis.which != GamepadInstance(gamepad)) break;  // only the pad that steers
                // SDL's y axis grows downwards, so it is negated: a stick pushed fully up reads
                // -32768 and gives 1. The axis that did not move is sent with its last value;
                // other axes, such as triggers, are ignored.
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) lastStickX = StickAxis(e.caxis.value);
                else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) lastStickY = -StickAxis(e.caxis.value);
                else break;
                we.type = WindowEvent::Type::StickMoved;
                we.x = lastStickX;
                we.y = lastStickY;
                out.push_back(we);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B || e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) {
                    we.type = WindowEvent::Type::KeyDown;
                    we.key = Key::Escape;
                    out.push_back(we);
                }
                break;
            default: break;
        }
    }
}

}  // namespace engine
