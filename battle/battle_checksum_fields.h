// battle_checksum_fields.h -- every field of the records in the state checksum, in declaration order, and the
// stripe masks made from them at compile time
#pragma once

#include "battle/battle_local.h"
#include "battle/battle_records.h"

#include <algorithm>
#include <array>
#include <cstddef>

// A table must name every field of its record in order: Covers_Record
// checks at compile time that the fields follow one another with nothing
// but alignment between them, so a field added to a record and not here
// stops the build.
#define CHECKSUM_FIELD(T, f) Checksum_Field{#f, offsetof(T, f), sizeof(T::f), alignof(decltype(T::f))}
// The short names keep the tables readable and are undefined again after the last table, so a file
// that includes this header does not inherit them.
#define CW(f) CHECKSUM_FIELD(Char_Work, f)
#define OW(f) CHECKSUM_FIELD(Obj_Work, f)
#define SM(f) CHECKSUM_FIELD(Stage_Mob, f)

// One entry stands for a whole member, so an array such as dir_history is a single entry with the
// size of all its elements. Two entries swapped here stop the build, because Covers_Record then
// meets an offset ahead of the bytes it has walked so far. As an inline constexpr object the table
// has one fixed address, which lets Checksum_Masks take it as a template argument.
inline constexpr Checksum_Field CHAR_WORK_FIELDS[] = {
    CW(state), CW(costume), CW(costume_state), CW(air_kind), CW(pos_x), CW(pos_y), CW(pos_z), CW(preview_anim),
    CW(dash_ring_pos), CW(dash_ring_active), CW(jump_power), CW(dash_ring_size), CW(dash_ring_dir),
    CW(walk_speed), CW(slide_speed), CW(slide_dir), CW(vel_y), CW(launch), CW(jump_lock), CW(char_id),
    CW(dash_latch), CW(dash_latch_timer), CW(dash_tap_timer), CW(dash_toward), CW(air_actions_left), CW(busy_a),
    CW(busy_b), CW(rot_x), CW(yaw), CW(tilt), CW(dir_history), CW(back_charge), CW(down_charge),
    CW(back_charge_ready), CW(down_charge_ready), CW(facing), CW(obj_id), CW(cpu_flag), CW(clock), CW(phase),
    CW(air_phase), CW(clock_speed), CW(attack_state), CW(attack_armed), CW(spark_kind), CW(spark_scale),
    CW(spark_angle), CW(spark_pos), CW(hit_particle_kind), CW(hit_particle_scale), CW(hit_particle_speed),
    CW(hit_particle_angle), CW(hit_particle_pos), CW(flash_kind), CW(flash_scale), CW(flash_speed),
    CW(flash_angle), CW(flash_pos), CW(force_launch), CW(life_max), CW(life), CW(gauge), CW(trail_life),
    CW(trail_target), CW(trail_delay), CW(atk_damage), CW(atk_guard_damage), CW(damage_divisor),
    CW(invulnerable), CW(attack_action), CW(chain_used), CW(jumps_left), CW(atk_hit_stop_ms), CW(ko),
    CW(slide_mode), CW(in_throw), CW(combo_hits), CW(combo_scale), CW(combo_scale_prev), CW(combo_hits_shown),
    CW(combo_show), CW(combo_show_timer), CW(combo_hold_timer), CW(select_state), CW(down_timer),
    CW(lock_timer), CW(wake_timer), CW(atk_hit_level), CW(round_wins), CW(round_wins_prev), CW(hit_react),
    CW(script_timer), CW(hit_lock), CW(launch_lock), CW(hit_mark_shown), CW(hit_mark_kind), CW(hit_mark_timer),
    CW(hit_by_shot), CW(thrown), CW(guard_state), CW(guard_back_held), CW(guard_timer), CW(guard_flash_timer),
    CW(cmd_flag), CW(cmd_timer), CW(shot_stock), CW(escape_latch), CW(air_hits), CW(frame_flag), CW(downed),
    CW(freeze), CW(counter_hit_timer), CW(trade_hit_timer), CW(escape_penalty_timer), CW(sub_state),
    CW(throw_escape_window), CW(action_latch), CW(dash_ramp), CW(hit_hold_timer), CW(blend_speed),
    CW(jump_start_timer), CW(grab_pending), CW(counter_flag), CW(start_flag_b), CW(action_flag_a),
    CW(action_flag_b), CW(throw_power), CW(hold_victim), CW(hold_no_push), CW(borrow_pose), CW(swing_ref_now),
    CW(swing_ref_prev), CW(swing_angle), CW(pose_step), CW(stocks), CW(stock_cancel_timer), CW(air_action_flag),
    CW(guard_cancel), CW(burst_ring), CW(model_pitch), CW(model_yaw), CW(model_tilt), CW(revive_timer),
    CW(hit_immune), CW(posed), CW(hold_frames), CW(end_state), CW(win_hold), CW(combo_damage),
    CW(combo_damage_shown), CW(combo_damage_max), CW(combo_hits_max), CW(borrowed_motion), CW(ball_struck),
    CW(pass_through), CW(jump_cancel_timer), CW(team_pick_count), CW(team_order), CW(team_costume),
    CW(arc_trace), CW(arc_trace_bone), CW(ribbon_angle), CW(ribbon_flag), CW(team_pick_state),
    CW(prev_team_order), CW(prev_team_costume), CW(team_pick_flags), CW(throw_show_timer), CW(throw_show_power),
    CW(repeat_flag), CW(super_cut), CW(palette_flag), CW(sweep_pass), CW(combo_record), CW(escape_lock),
    CW(free_timer), CW(ko_floor_off), CW(ko_floored), CW(alt_form), CW(draw_fade), CW(blink_timer), CW(blink_closed),
    CW(select_step), CW(load_check), CW(stance_move), CW(guard_active), CW(guard_air_kind), CW(throw_strong),
    CW(stance_ex), CW(guard_landed), CW(lend_pose), CW(react_frames), CW(cancel_charges),
    CW(cancel_refill_timer), CW(rush_slow), CW(req_action), CW(req_state), CW(req_level), CW(barrier_hit),
    CW(special_lock), CW(aura_spawn_counter), CW(invisible), CW(cpu_cue), CW(combo_escapable), CW(leap_dir),
    CW(alt_texture), CW(super_backdrop), CW(super_backdrop_fade), CW(last_normal), CW(down_tap_timer),
    CW(extra_draw), CW(camera_mode), CW(face_attacker), CW(pin_on_hit), CW(in_combo), CW(swing_offset),
    CW(sel_loaded_char), CW(sel_char), CW(sel_costume), CW(sel_loaded_costume), CW(pause_button_prev),
};

// Held to the same check as the Char_Work table: when a member of Obj_Work moves, its entry has to
// move with it.
inline constexpr Checksum_Field OBJ_WORK_FIELDS[] = {
    OW(active), OW(kind), OW(pos_x), OW(pos_y), OW(pos_z), OW(size), OW(anim), OW(half_w), OW(half_h),
    OW(state), OW(angle), OW(spin), OW(speed), OW(dir), OW(timer), OW(counter), OW(hit_level), OW(damage),
    OW(guard_damage), OW(launcher), OW(scale), OW(hit_stop_ms), OW(hit_mark), OW(hit_mark_kind),
    OW(clash_class), OW(no_gauge), OW(launch), OW(straight), OW(durability), OW(fade), OW(lift),
    OW(clash_power), OW(beam), OW(origin_bone), OW(beam_texture), OW(beam_start), OW(beam_half_width),
    OW(untouchable), OW(owner_bound), OW(scale_end),
};

inline constexpr Checksum_Field STAGE_MOB_FIELDS[] = {
    SM(active), SM(motion), SM(draw_variant), SM(mob_type), SM(clock), SM(clock_rate), SM(phase), SM(wait),
    SM(wait_reload), SM(pos_x), SM(pos_y), SM(pos_z), SM(no_outline),
};

#undef CW
#undef OW
#undef SM
#undef CHECKSUM_FIELD

// Rounds n up to a multiple of align and leaves an exact multiple alone: with align 4, 5 gives (5
// + 3) / 4 * 4 = 8, and 8 gives 11 / 4 * 4 = 8. align must not be zero.
constexpr size_t Align_Up(size_t n, size_t align)
{
    return (n + align - 1) / align * align;
}

// Walks the table and demands each field at the first aligned offset after the one before it. If
// one field ends at byte 5, the next with alignment 4 must sit at 8; an entry at 12 means bytes
// that no entry names, and the answer is false.
template <size_t N>
constexpr bool Covers_Record(const Checksum_Field (&fields)[N], size_t size, size_t align)
{
    size_t end = 0;
    for (const Checksum_Field &f : fields) {
        if (f.offset != Align_Up(end, f.align))
            return false;
        end = f.offset + f.size;
    }
    // The tail is checked too: the end of the last field, rounded up to the record's own
    // alignment, must give its size. Fields ending at 13 in a record of alignment 4 fit a size of
    // 16, not 20.
    return Align_Up(end, align) == size;
}

// Has_Gap_In takes the field order proved by these checks for granted, so a new table needs its
// own line here before masks are made from it.
static_assert(Covers_Record(CHAR_WORK_FIELDS, sizeof(Char_Work), alignof(Char_Work)), "a Char_Work field is missing");
static_assert(Covers_Record(OBJ_WORK_FIELDS, sizeof(Obj_Work), alignof(Obj_Work)), "an Obj_Work field is missing");
static_assert(Covers_Record(STAGE_MOB_FIELDS, sizeof(Stage_Mob), alignof(Stage_Mob)), "a Stage_Mob field is missing");

/*
Checksum_Masks

The masks of the stripes of a record that hold bytes outside the fields
that count, made once at compile time from the field table: the sum reads
the other stripes straight from memory. A record whose counted fields fill
it has none.
*/
template <size_t N>
constexpr bool Is_Field_Byte(const Checksum_Field (&fields)[N], size_t at)
{
    // The range is half open: a field at offset 4 with size 4 owns bytes 4 to 7. Alignment bytes
    // and fields with counts off both give false, so the masks drop them alike.
    for (const Checksum_Field &f : fields)
        if (f.counts && at >= f.offset && at < f.offset + f.size)
            return true;
    return false;
}

// Whether bytes from..to of a record hold a gap between two counted fields
// or the record's tail after the last one (the fields follow one another:
// Covers_Record).
template <size_t N>
constexpr bool Has_Gap_In(const Checksum_Field (&fields)[N], size_t size, size_t from, size_t to)
{
    // end is where the last counted field stopped. A field that does not count is skipped without
    // moving it, so its bytes and the alignment around them merge into one gap that lasts until
    // the next counted field.
    size_t end = 0;
    for (const Checksum_Field &f : fields) {
        if (!f.counts)
            continue;
        // Tests whether the gap from end to f.offset overlaps from..to, both half open. A gap 5..8
        // touches 0..16, since 5 < 16 and 8 > 0, but not 8..16, since 8 > 8 fails.
        if (f.offset > end && end < to && f.offset > from)
            return true;
        end = f.offset + f.size;
    }
    // The same overlap test for the tail. With no counted field at all, end is still 0 and the
    // whole record is one gap.
    return size > end && end < to && size > from;
}

// The last stripe may reach past the record, so its end is cut to size. A short last stripe whose
// bytes up to there are all counted is still whole and gets no mask.
template <size_t N>
constexpr bool Is_Whole_Stripe(const Checksum_Field (&fields)[N], size_t size, size_t stripe)
{
    const size_t from = stripe * CHECKSUM_STRIPE;
    return !Has_Gap_In(fields, size, from, std::min(from + CHECKSUM_STRIPE, size));
}

// Supplies the array length for Make_Stripe_Masks, so both must pick stripes by the same test: one
// stripe more there would write past the array, one less would leave an unfilled mask at its end.
template <size_t N>
constexpr size_t Count_Masked_Stripes(const Checksum_Field (&fields)[N], size_t size)
{
    size_t n = 0;
    for (size_t s = 0; s * CHECKSUM_STRIPE < size; s++)
        n += Is_Whole_Stripe(fields, size, s) ? 0 : 1;
    return n;
}

// M must be the result of Count_Masked_Stripes for the same table and size. It is a template
// parameter because the length of a std::array is part of its type and has to be known before this
// runs.
template <size_t M, size_t N>
constexpr std::array<Checksum_Stripe_Mask, M> Make_Stripe_Masks(const Checksum_Field (&fields)[N], size_t size)
{
    std::array<Checksum_Stripe_Mask, M> masks = {};
    size_t m = 0;
    for (size_t s = 0; s * CHECKSUM_STRIPE < size; s++) {
        if (Is_Whole_Stripe(fields, size, s))
            continue;
        masks[m].stripe = s;
        // Covers the full stripe even where the record ends inside it: no field owns the bytes
        // beyond, so their keep is 0.
        for (size_t b = 0; b < CHECKSUM_STRIPE; b++)
            masks[m].keep[b] = Is_Field_Byte(fields, s * CHECKSUM_STRIPE + b) ? 0xFF : 0;
        // Advances for masked stripes alone, so the masks lie without holes and in rising stripe
        // order.
        m++;
    }
    return masks;
}

template <typename Record, const auto &Fields>
struct Checksum_Masks {
    // Declared before MASKS, whose type needs it. It may be 0, which std::array allows.
    static constexpr size_t COUNT = Count_Masked_Stripes(Fields, sizeof(Record));
    static constexpr std::array<Checksum_Stripe_Mask, COUNT> MASKS = Make_Stripe_Masks<COUNT>(Fields, sizeof(Record));
};
