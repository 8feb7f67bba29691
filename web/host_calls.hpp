#pragma once

// The page's functions that the C++ calls: every one is an import of the WebAssembly module,
// defined in web/host/library_host.js as a one-line hand-over to globalThis.courseHost. Ids
// (requests, holders, channels) are small positive numbers from next_host_id(). Texts are
// UTF-8 and NUL-terminated, read by the page during the call.
extern "C" {

// ---- loader (courseHost.loader): fetches package files under content/ -----------------------
// Starts fetching a package path (already checked with media::is_web_requestable_path); the
// page answers through course_fetch_opened, _read, _finished or _failed.
void host_fetch_start(int request, const char* package_path);
// Asks for the size of a package path without its body (HTTP HEAD): the web's way of opening a
// file before reading it. The page answers through course_fetch_sized.
void host_fetch_size(int request, const char* package_path);
// Stops a fetch under way; nothing more is heard of it.
void host_fetch_abort(int request);
// Copies the whole body of a finished fetch to `into` (as many bytes as course_fetch_finished
// said). Only during course_fetch_finished: the page lets the body go once that call returns,
// unless host_asset_decode took it.
void host_fetch_copy(int request, char* into);

// ---- decoded assets (courseHost.assets), kept by package path --------------------------------
// Decodes the body of a finished fetch as `kind` (1 an SVG picture, 2 a PNG picture, 3 an MP3
// sound) and keeps it under its package path for `holder`; only during course_fetch_finished.
// The page answers later through course_asset_decoded, whose result says whether to keep it.
void host_asset_decode(int holder, int request, const char* package_path, int kind);
// Holds a path the page already has decoded for `holder` too: 1 when it had it, else 0.
int host_asset_hold(int holder, const char* package_path);
// Everything `holder` held is let go; a path nobody holds any more is forgotten.
void host_assets_release(int holder);

// ---- sound (courseHost.sound), on WebAudio ----------------------------------------------------
// Plays the decoded sound of a package path on `channel`: 1 when it starts (or starts once it is
// decoded), 0 when the page has no such sound. The page tells course_sound_ended when it ends
// and course_sound_failed when it can't be played after all.
int host_sound_play(int channel, const char* package_path, double movie, int streamed);
void host_sound_stop(int channel);
void host_sound_stop_all();

// ---- platform (courseHost.platform) -----------------------------------------------------------
// Opens an address (already checked with media::is_web_address) in a new window.
void host_open_address(const char* url);
// Follows a mailto: link (made by media::web::mail_link).
void host_open_mail(const char* link);
// Full screen now if the browser lets the page, else at the next press.
void host_full_screen();
void host_leave_full_screen();

// ---- page (courseHost.page) -----------------------------------------------------------------
// The course's stage is up (the launcher shows).
void host_started();
// The course has ended: the page shows its closing screen, from which it can start again.
void host_show_closing();
// Asks for one animation frame unless one is already asked for.
void host_request_frame();
void host_set_hand_cursor(int hand);
// The renderer drew a frame (window.courseTest.frames).
void host_frame_drawn();
void host_log(const char* line);
}

namespace media::web {

// A fresh id for a request, a holder or a channel: never the same twice in a page's life, so a
// late answer for something gone is told apart from everything living.
int next_host_id();

}  // namespace media::web
