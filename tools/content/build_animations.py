"""Animation clips and controllers of the characters and the moving obstacles.

Clips key the local transforms of the named children built by
build_characters.py and build_track.py. Character controllers use the
parameter names the game drives: "Dead", "Moving", "Jumping", "JumpSpeed",
"Sliding", "Hit" and the states "Start" and "runStart"; obstacles use
"SpeedRatio" and "Dead" (the critter) and "Run" and "Death" (the missile)."""

import json

from content import data_asset, write

# The state behaviour that restarts the run when the stumble ends.
RESTART_BEHAVIOUR = "RestartRunning"


def curve(path, prop, keys):
    return {"path": path, "property": prop, "keys": [{"time": t, "value": list(v)} for t, v in keys]}


def clip(address, length, loop, curves):
    return data_asset(address, "AnimationClip", {"length": length, "loop": loop, "curves": curves})


HIPS = "Model/Hips"
TORSO = HIPS + "/Torso"
HEAD = TORSO + "/Head"
ARM_L, ARM_R = HIPS + "/ArmL", HIPS + "/ArmR"
LEG_L, LEG_R = HIPS + "/LegL", HIPS + "/LegR"
TAIL = HIPS + "/Tail"


def character_clips():
    rest_arm_l, rest_arm_r = (0, 0, -8), (0, 0, 8)
    clips = []
    # Countdown: weight shifting from foot to foot, tail swishing, a look around.
    clips.append(clip("CharStart", 1.6, True, [
        curve(HIPS, "position", [(0, (0, 0.42, 0)), (0.4, (0.015, 0.41, 0)), (0.8, (0, 0.42, 0)),
                                 (1.2, (-0.015, 0.41, 0)), (1.6, (0, 0.42, 0))]),
        curve(HEAD, "rotation", [(0, (0, 0, 0)), (0.5, (0, 25, 0)), (1.0, (0, -20, 0)), (1.6, (0, 0, 0))]),
        curve(ARM_L, "rotation", [(0, rest_arm_l), (0.8, (0, 0, -14)), (1.6, rest_arm_l)]),
        curve(ARM_R, "rotation", [(0, rest_arm_r), (0.8, (0, 0, 14)), (1.6, rest_arm_r)]),
        curve(TAIL, "rotation", [(0, (35, -25, 0)), (0.8, (35, 25, 0)), (1.6, (35, -25, 0))]),
        curve("Model", "rotation", [(0, (0, 0, 0))]),
        curve("Model", "position", [(0, (0, 0, 0))]),
    ]))
    # Set off: crouch and lean into the run.
    clips.append(clip("CharRunStart", 0.3, False, [
        curve(HIPS, "position", [(0, (0, 0.42, 0)), (0.15, (0, 0.36, 0)), (0.3, (0, 0.42, 0))]),
        curve(TORSO, "rotation", [(0, (0, 0, 0)), (0.3, (14, 0, 0))]),
        curve(LEG_L, "rotation", [(0, (0, 0, 0)), (0.3, (-40, 0, 0))]),
        curve(LEG_R, "rotation", [(0, (0, 0, 0)), (0.3, (35, 0, 0))]),
        curve(ARM_L, "rotation", [(0, rest_arm_l), (0.3, (35, 0, -8))]),
        curve(ARM_R, "rotation", [(0, rest_arm_r), (0.3, (-35, 0, 8))]),
        curve("Model", "rotation", [(0, (0, 0, 0))]),
    ]))
    # Run cycle: two strides a loop, arms against legs, a bob on each footfall.
    stride = 0.5
    clips.append(clip("CharRun", stride, True, [
        curve(LEG_L, "rotation", [(0, (-40, 0, 0)), (stride / 2, (40, 0, 0)), (stride, (-40, 0, 0))]),
        curve(LEG_R, "rotation", [(0, (40, 0, 0)), (stride / 2, (-40, 0, 0)), (stride, (40, 0, 0))]),
        curve(ARM_L, "rotation", [(0, (35, 0, -8)), (stride / 2, (-35, 0, -8)), (stride, (35, 0, -8))]),
        curve(ARM_R, "rotation", [(0, (-35, 0, 8)), (stride / 2, (35, 0, 8)), (stride, (-35, 0, 8))]),
        curve(HIPS, "position", [(0, (0, 0.42, 0)), (stride / 4, (0, 0.46, 0)), (stride / 2, (0, 0.42, 0)),
                                 (3 * stride / 4, (0, 0.46, 0)), (stride, (0, 0.42, 0))]),
        curve(TORSO, "rotation", [(0, (12, -6, 0)), (stride / 2, (12, 6, 0)), (stride, (12, -6, 0))]),
        curve(HEAD, "rotation", [(0, (-8, 0, 0))]),
        curve(TAIL, "rotation", [(0, (20, -15, 0)), (stride / 2, (20, 15, 0)), (stride, (20, -15, 0))]),
        curve("Model", "rotation", [(0, (0, 0, 0))]),
        curve("Model", "position", [(0, (0, 0, 0))]),
    ]))
    # Jump: knees tucked, arms up, back to a landing pose.
    clips.append(clip("CharJump", 0.6, False, [
        curve(LEG_L, "rotation", [(0, (-20, 0, 0)), (0.15, (-75, 0, 0)), (0.45, (-60, 0, 0)), (0.6, (-15, 0, 0))]),
        curve(LEG_R, "rotation", [(0, (20, 0, 0)), (0.15, (-35, 0, 0)), (0.45, (-30, 0, 0)), (0.6, (15, 0, 0))]),
        curve(ARM_L, "rotation", [(0, (0, 0, -8)), (0.15, (-165, 0, -35)), (0.45, (-155, 0, -30)), (0.6, (20, 0, -8))]),
        curve(ARM_R, "rotation", [(0, (0, 0, 8)), (0.15, (-165, 0, 35)), (0.45, (-155, 0, 30)), (0.6, (-20, 0, 8))]),
        curve(TORSO, "rotation", [(0, (10, 0, 0)), (0.3, (-5, 0, 0)), (0.6, (12, 0, 0))]),
        curve(HIPS, "position", [(0, (0, 0.42, 0)), (0.15, (0, 0.46, 0)), (0.6, (0, 0.42, 0))]),
        curve(TAIL, "rotation", [(0, (20, 0, 0)), (0.3, (50, 0, 0)), (0.6, (20, 0, 0))]),
        curve("Model", "rotation", [(0, (0, 0, 0))]),
    ]))
    # Slide: leaning far back, feet first, arms trailing.
    clips.append(clip("CharSlide", 0.6, False, [
        curve("Model", "rotation", [(0, (0, 0, 0)), (0.1, (-68, 0, 0)), (0.5, (-68, 0, 0)), (0.6, (0, 0, 0))]),
        curve("Model", "position", [(0, (0, 0, 0)), (0.1, (0, 0.14, 0.15)), (0.5, (0, 0.14, 0.15)), (0.6, (0, 0, 0))]),
        curve(LEG_L, "rotation", [(0, (0, 0, 0)), (0.1, (-25, 0, 0)), (0.5, (-25, 0, 0)), (0.6, (-20, 0, 0))]),
        curve(LEG_R, "rotation", [(0, (0, 0, 0)), (0.1, (-5, 0, 0)), (0.5, (-5, 0, 0)), (0.6, (20, 0, 0))]),
        curve(ARM_L, "rotation", [(0, (0, 0, -8)), (0.1, (60, 0, -40)), (0.5, (60, 0, -40)), (0.6, (30, 0, -8))]),
        curve(ARM_R, "rotation", [(0, (0, 0, 8)), (0.1, (60, 0, 40)), (0.5, (60, 0, 40)), (0.6, (-30, 0, 8))]),
        curve(HEAD, "rotation", [(0, (0, 0, 0)), (0.1, (40, 0, 0)), (0.5, (40, 0, 0)), (0.6, (0, 0, 0))]),
        # The tail trails along the ground instead of digging into it.
        curve(TAIL, "rotation", [(0, (20, 0, 0)), (0.1, (70, 0, 0)), (0.5, (70, 0, 0)), (0.6, (20, 0, 0))]),
    ]))
    # Stumble: pitched forward by the impact, arms flailing, back upright.
    clips.append(clip("CharHit", 0.9, False, [
        curve("Model", "rotation", [(0, (0, 0, 0)), (0.15, (30, 0, 8)), (0.45, (-12, 0, -6)), (0.9, (0, 0, 0))]),
        curve("Model", "position", [(0, (0, 0, 0)), (0.15, (0, 0, -0.15)), (0.9, (0, 0, 0))]),
        curve(ARM_L, "rotation", [(0, (0, 0, -8)), (0.2, (-120, 0, -60)), (0.5, (-60, 0, -30)), (0.9, (0, 0, -8))]),
        curve(ARM_R, "rotation", [(0, (0, 0, 8)), (0.25, (-100, 0, 60)), (0.55, (-40, 0, 30)), (0.9, (0, 0, 8))]),
        curve(LEG_L, "rotation", [(0, (0, 0, 0)), (0.2, (-30, 0, 0)), (0.9, (0, 0, 0))]),
        curve(LEG_R, "rotation", [(0, (0, 0, 0)), (0.2, (25, 0, 0)), (0.9, (0, 0, 0))]),
        curve(HEAD, "rotation", [(0, (0, 0, 0)), (0.2, (-25, 0, 10)), (0.9, (0, 0, 0))]),
    ]))
    # Death: knocked onto the back, stays down.
    clips.append(clip("CharDeath", 1.0, False, [
        curve("Model", "rotation", [(0, (0, 0, 0)), (0.15, (20, 0, 0)), (0.55, (-88, 0, 0)), (0.7, (-80, 0, 0)),
                                    (1.0, (-88, 0, 0))]),
        curve("Model", "position", [(0, (0, 0, 0)), (0.55, (0, 0.12, -0.5)), (1.0, (0, 0.1, -0.55))]),
        curve(ARM_L, "rotation", [(0, (0, 0, -8)), (0.55, (-160, 0, -70)), (1.0, (-170, 0, -80))]),
        curve(ARM_R, "rotation", [(0, (0, 0, 8)), (0.55, (-160, 0, 70)), (1.0, (-170, 0, 80))]),
        curve(LEG_L, "rotation", [(0, (0, 0, 0)), (0.55, (-40, 0, -10)), (1.0, (-35, 0, -15))]),
        curve(LEG_R, "rotation", [(0, (0, 0, 0)), (0.55, (-20, 0, 10)), (1.0, (-15, 0, 15))]),
        curve(HEAD, "rotation", [(0, (0, 0, 0)), (0.55, (30, 0, 0)), (1.0, (20, 0, 20))]),
    ]))
    return clips


def character_controller(address="CharacterController", prefix="Char"):
    def to(state, *conds, exit_time=None, duration=0.08):
        t = {"to": state, "duration": duration, "conditions": list(conds)}
        if exit_time is not None:
            t["hasExitTime"] = True
            t["exitTime"] = exit_time
        if not conds:
            del t["conditions"]
        return t

    def cond(p, mode="true"):
        return {"parameter": p, "mode": mode}

    hit_state = {"name": "Hit", "clip": prefix + "Hit", "transitions": [to("Run", exit_time=1.0, duration=0.1)]}
    hit_state["behaviours"] = [{"type": RESTART_BEHAVIOUR}]
    layer = {
        "name": "Base Layer", "defaultState": "Start",
        "states": [
            {"name": "Start", "clip": prefix + "Start", "transitions": [to("Run", cond("Moving"), duration=0.15)]},
            {"name": "runStart", "clip": prefix + "RunStart", "transitions": [to("Run", exit_time=1.0, duration=0.05)]},
            {"name": "Run", "clip": prefix + "Run", "transitions": [
                to("Jump", cond("Jumping")), to("Slide", cond("Sliding"))]},
            {"name": "Jump", "clip": prefix + "Jump", "speedParameter": "JumpSpeed", "transitions": [
                to("Slide", cond("Sliding")), to("Run", cond("Jumping", "false"), duration=0.1)]},
            {"name": "Slide", "clip": prefix + "Slide", "speedParameter": "JumpSpeed", "transitions": [
                to("Jump", cond("Jumping")), to("Run", cond("Sliding", "false"), duration=0.1)]},
            hit_state,
            {"name": "Death", "clip": prefix + "Death"},
        ],
        "anyStateTransitions": [
            {"to": "Death", "conditions": [cond("Dead")], "duration": 0.05},
            {"to": "Hit", "conditions": [cond("Hit")], "duration": 0.05},
        ],
    }
    params = [{"name": "Dead", "type": "bool"}, {"name": "Moving", "type": "bool"},
              {"name": "Jumping", "type": "bool"}, {"name": "JumpSpeed", "type": "float", "defaultFloat": 1},
              {"name": "Sliding", "type": "bool"}, {"name": "Hit", "type": "trigger"}]
    return data_asset(address, "AnimatorController", {"parameters": params, "layers": [layer]})


# How the characters other than the first two move: each gait has its own
# countdown idle and run cycle, and its own takes on the jump; the slide, the
# stumble and the fall share the first characters' poses.
GAITS = {
    # Both feet together, a high bounce on every hop, ears (the head) nodding.
    "hop": dict(stride=0.4, legs=(-30, -30), arms=12, bob=0.1, lean=8, twist=0, roll=0, head=-12, tail=(20, 0)),
    # Short steps, the whole body rocking from side to side, flippers out.
    "waddle": dict(stride=0.44, legs=(-22, 22), arms=-40, bob=0.03, lean=2, twist=0, roll=12, head=0, tail=(10, 0)),
    # Stiff strides, arms straight and square to the body, no sway at all.
    "march": dict(stride=0.46, legs=(-32, 32), arms=30, bob=0.025, lean=4, twist=0, roll=0, head=0, tail=(0, 0)),
    # A low, long sprint: leaning far in, the tail streaming out behind.
    "sprint": dict(stride=0.42, legs=(-55, 55), arms=50, bob=0.05, lean=24, twist=10, roll=0, head=-18, tail=(75, 10)),
}


def gait_clips(prefix, gait):
    g = GAITS[gait]
    stride = g["stride"]
    la, lb = g["legs"]
    arm = g["arms"]
    clips = []
    rest_l, rest_r = (0, 0, -8), (0, 0, 8)
    if gait == "waddle":
        rest_l, rest_r = (0, 0, -35), (0, 0, 35)

    def arm_keys(side, swing):
        z = rest_l[2] if side < 0 else rest_r[2]
        if gait == "waddle":
            # Flippers flap out and in instead of swinging.
            return [(0, (0, 0, z)), (stride / 4, (0, 0, z + side * -25)), (stride / 2, (0, 0, z)),
                    (3 * stride / 4, (0, 0, z + side * -25)), (stride, (0, 0, z))]
        return [(0, (swing, 0, z)), (stride / 2, (-swing, 0, z)), (stride, (swing, 0, z))]

    if gait == "hop":
        legs_l = [(0, (la, 0, 0)), (stride / 2, (25, 0, 0)), (stride, (la, 0, 0))]
        legs_r = legs_l
        bob = [(0, (0, 0.42, 0)), (stride / 2, (0, 0.42 + g["bob"], 0)), (stride, (0, 0.42, 0))]
    else:
        legs_l = [(0, (la, 0, 0)), (stride / 2, (lb, 0, 0)), (stride, (la, 0, 0))]
        legs_r = [(0, (lb, 0, 0)), (stride / 2, (la, 0, 0)), (stride, (lb, 0, 0))]
        bob = [(0, (0, 0.42, 0)), (stride / 4, (0, 0.42 + g["bob"], 0)), (stride / 2, (0, 0.42, 0)),
               (3 * stride / 4, (0, 0.42 + g["bob"], 0)), (stride, (0, 0.42, 0))]
    roll = g["roll"]
    clips.append(clip(prefix + "Run", stride, True, [
        curve(LEG_L, "rotation", legs_l), curve(LEG_R, "rotation", legs_r),
        curve(ARM_L, "rotation", arm_keys(-1, arm)), curve(ARM_R, "rotation", arm_keys(1, -arm)),
        curve(HIPS, "position", bob),
        curve(TORSO, "rotation", [(0, (g["lean"], -g["twist"], 0)), (stride / 2, (g["lean"], g["twist"], 0)),
                                  (stride, (g["lean"], -g["twist"], 0))]),
        curve(HEAD, "rotation", [(0, (g["head"], 0, 0)), (stride / 2, (g["head"] + (10 if gait == "hop" else 0), 0, 0)),
                                 (stride, (g["head"], 0, 0))]),
        curve(TAIL, "rotation", [(0, (g["tail"][0], -g["tail"][1], 0)), (stride / 2, (g["tail"][0], g["tail"][1], 0)),
                                 (stride, (g["tail"][0], -g["tail"][1], 0))]),
        curve("Model", "rotation", [(0, (0, 0, -roll)), (stride / 2, (0, 0, roll)), (stride, (0, 0, -roll))]),
        curve("Model", "position", [(0, (0, 0, 0))]),
    ]))
    # The countdown's idle: a hop on the spot, a rocking shuffle, a scan of
    # the road with the head turning in steps, or a low crouch with the tail swishing.
    if gait == "hop":
        idle = [curve(HIPS, "position", [(0, (0, 0.42, 0)), (0.2, (0, 0.5, 0)), (0.4, (0, 0.42, 0)), (1.6, (0, 0.42, 0))]),
                curve(HEAD, "rotation", [(0, (0, 0, 0)), (0.6, (0, 0, 15)), (1.1, (0, 0, -15)), (1.6, (0, 0, 0))])]
    elif gait == "waddle":
        idle = [curve("Model", "rotation", [(0, (0, 0, 0)), (0.4, (0, 0, 10)), (1.2, (0, 0, -10)), (1.6, (0, 0, 0))]),
                curve(ARM_L, "rotation", [(0, rest_l), (0.4, (0, 0, -70)), (0.8, rest_l), (1.6, rest_l)]),
                curve(ARM_R, "rotation", [(0, rest_r), (1.2, (0, 0, 70)), (1.6, rest_r)])]
    elif gait == "march":
        idle = [curve(HEAD, "rotation", [(0, (0, 0, 0)), (0.2, (0, 40, 0)), (0.7, (0, 40, 0)), (0.9, (0, -40, 0)),
                                        (1.4, (0, -40, 0)), (1.6, (0, 0, 0))]),
                curve(ARM_R, "rotation", [(0, rest_r), (0.5, (-90, 0, 8)), (1.1, (-90, 0, 8)), (1.6, rest_r)])]
    else:
        idle = [curve(HIPS, "position", [(0, (0, 0.4, 0)), (0.8, (0, 0.37, 0)), (1.6, (0, 0.4, 0))]),
                curve(TORSO, "rotation", [(0, (18, 0, 0))]),
                curve(TAIL, "rotation", [(0, (40, -40, 0)), (0.8, (40, 40, 0)), (1.6, (40, -40, 0))])]
    idle += [curve(ARM_L, "rotation", [(0, rest_l)]) if not any(c["path"] == ARM_L for c in idle) else None,
             curve(ARM_R, "rotation", [(0, rest_r)]) if not any(c["path"] == ARM_R for c in idle) else None]
    idle = [c for c in idle if c]
    if not any(c["path"] == "Model" and c["property"] == "rotation" for c in idle):
        idle.append(curve("Model", "rotation", [(0, (0, 0, 0))]))
    idle.append(curve("Model", "position", [(0, (0, 0, 0))]))
    clips.append(clip(prefix + "Start", 1.6, True, idle))
    # The jump: a tucked ball, a belly-first dive, arms straight up, or a stretched leap.
    jump_arms = {"hop": (-60, 25), "waddle": (0, 80), "march": (-180, 5), "sprint": (-120, 20)}[gait]
    jump_spin = {"hop": (0, 0, 0), "waddle": (25, 0, 0), "march": (0, 0, 0), "sprint": (-15, 0, 0)}[gait]
    clips.append(clip(prefix + "Jump", 0.6, False, [
        curve(LEG_L, "rotation", [(0, (-20, 0, 0)), (0.15, (-80, 0, 0)), (0.45, (-70, 0, 0)), (0.6, (-15, 0, 0))]),
        curve(LEG_R, "rotation", [(0, (20, 0, 0)), (0.15, (-80 if gait == "hop" else 30, 0, 0)), (0.45, (-60 if gait == "hop" else 40, 0, 0)),
                                  (0.6, (15, 0, 0))]),
        curve(ARM_L, "rotation", [(0, rest_l), (0.15, (jump_arms[0], 0, -jump_arms[1])), (0.45, (jump_arms[0], 0, -jump_arms[1])), (0.6, rest_l)]),
        curve(ARM_R, "rotation", [(0, rest_r), (0.15, (jump_arms[0], 0, jump_arms[1])), (0.45, (jump_arms[0], 0, jump_arms[1])), (0.6, rest_r)]),
        curve(TORSO, "rotation", [(0, (g["lean"], 0, 0)), (0.3, (-5, 0, 0)), (0.6, (g["lean"], 0, 0))]),
        curve(HIPS, "position", [(0, (0, 0.42, 0)), (0.15, (0, 0.46, 0)), (0.6, (0, 0.42, 0))]),
        curve(TAIL, "rotation", [(0, (20, 0, 0)), (0.3, (60, 0, 0)), (0.6, (20, 0, 0))]),
        curve("Model", "rotation", [(0, (0, 0, 0)), (0.3, jump_spin), (0.6, (0, 0, 0))]),
    ]))
    return clips


def shared_clips(prefix):
    """The first characters' run start, slide, stumble and fall under another prefix."""
    out = []
    for c in character_clips():
        name = c["address"][len("Char"):]
        if name in ("RunStart", "Slide", "Hit", "Death"):
            copy = json.loads(json.dumps(c))
            copy["address"] = prefix + name
            out.append(copy)
    return out


def critter_assets():
    # Scuttling: six leg cycles a loop; the walk speed scales the loop to one patrol.
    steps = 6
    length = 1.0
    keys_a, keys_b, bob = [], [], []
    for i in range(steps * 2 + 1):
        t = length * i / (steps * 2)
        a = 35 if i % 2 == 0 else -35
        keys_a.append((t, (a, 0, 0)))
        keys_b.append((t, (-a, 0, 0)))
        bob.append((t, (0, 0.0 if i % 2 == 0 else 0.04, 0)))
    walk = clip("CritterWalk", length, True, [
        curve("Model/LegFL", "rotation", keys_a), curve("Model/LegBR", "rotation", keys_a),
        curve("Model/LegFR", "rotation", keys_b), curve("Model/LegBL", "rotation", keys_b),
        curve("Model/Body", "position", bob), curve("Model", "scale", [(0, (1, 1, 1))]),
    ])
    die = clip("CritterDie", 0.35, False, [
        curve("Model", "scale", [(0, (1, 1, 1)), (0.1, (1.25, 0.6, 1.25)), (0.35, (1.4, 0.25, 1.4))]),
        curve("Model/Body", "position", [(0, (0, 0, 0)), (0.35, (0, -0.1, 0))]),
    ])
    controller = data_asset("CritterController", "AnimatorController", {
        "parameters": [{"name": "SpeedRatio", "type": "float", "defaultFloat": 1}, {"name": "Dead", "type": "trigger"}],
        "layers": [{"name": "Base Layer", "defaultState": "Walk", "states": [
            {"name": "Walk", "clip": "CritterWalk", "speedParameter": "SpeedRatio"},
            {"name": "Die", "clip": "CritterDie"}],
            "anyStateTransitions": [{"to": "Die", "conditions": [{"parameter": "Dead"}]}]}]})
    return [walk, die, controller]


def missile_assets():
    hover = clip("MissileHover", 1.0, True, [
        curve("Model", "position", [(0, (0, 0.55, 0)), (0.5, (0, 0.6, 0)), (1.0, (0, 0.55, 0))]),
        curve("Model/Flame", "scale", [(0, (0.5, 0.5, 0.5)), (0.5, (0.6, 0.6, 0.6)), (1.0, (0.5, 0.5, 0.5))]),
        curve("Model/Body", "rotation", [(0, (0, 0, 0))]),
    ])
    fly = clip("MissileFly", 0.4, True, [
        curve("Model/Body", "rotation", [(0, (0, 0, 0)), (0.4, (0, 0, 360))]),
        curve("Model/Flame", "scale", [(0, (1, 1, 1.3)), (0.1, (1.1, 1.1, 1.8)), (0.2, (0.9, 0.9, 1.2)),
                                       (0.3, (1.1, 1.1, 1.7)), (0.4, (1, 1, 1.3))]),
        curve("Model", "position", [(0, (0, 0.55, 0))]),
    ])
    boom = clip("MissileBoom", 0.3, False, [
        curve("Model", "scale", [(0, (1, 1, 1)), (0.08, (1.6, 1.6, 1.6)), (0.3, (0.05, 0.05, 0.05))]),
        curve("Model/Flame", "scale", [(0, (2, 2, 2)), (0.3, (0.1, 0.1, 0.1))]),
    ])
    controller = data_asset("MissileController", "AnimatorController", {
        "parameters": [{"name": "Run", "type": "trigger"}, {"name": "Death", "type": "trigger"}],
        "layers": [{"name": "Base Layer", "defaultState": "Hover", "states": [
            {"name": "Hover", "clip": "MissileHover", "transitions": [{"to": "Fly", "conditions": [{"parameter": "Run"}]}]},
            {"name": "Fly", "clip": "MissileFly"},
            {"name": "Boom", "clip": "MissileBoom"}],
            "anyStateTransitions": [{"to": "Boom", "conditions": [{"parameter": "Death"}]}]}]})
    return [hover, fly, boom, controller]


def knock_clip():
    # A barrier hit by the runner tips over away from it.
    return clip("ObstacleKnock", 0.35, False, [
        curve("Model", "rotation", [(0, (0, 0, 0)), (0.25, (80, 0, 0)), (0.3, (74, 0, 0)), (0.35, (78, 0, 0))]),
        curve("Model", "position", [(0, (0, 0, 0)), (0.25, (0, 0, 0.15))]),
    ])


def powerup_clips():
    # Pickups turn slowly on the spot so they catch the eye.
    return [clip("PowerupSpin", 2.0, True, [
        curve("Model", "rotation", [(0, (0, 0, 0)), (1.0, (0, 180, 0)), (2.0, (0, 360, 0))]),
    ])]


def build():
    write("characters/animations.json", {"assets": character_clips() + [character_controller()]})
    for name, gait in CHARACTER_GAITS.items():
        # Clips are named "<Name>Move<clip>": "<Name>Jump" is the character's jump sound.
        prefix = name + "Move"
        write(f"characters/{name.lower()}_animations.json", {"assets": gait_clips(prefix, gait) + shared_clips(prefix) + [
            character_controller(CHARACTERS[name], prefix)]})
    write("characters/powerup_animations.json", {"assets": powerup_clips()})
    write("track/obstacle_animations.json", {"assets": critter_assets() + missile_assets() + [knock_clip()]})


# Addresses the other builders refer to.
TRACK = {"critter_controller": "CritterController", "missile_controller": "MissileController",
         "obstacle_knock": "ObstacleKnock"}
CHARACTERS = {"controller": "CharacterController"}
# The characters with a gait of their own, and the controller each one plays.
CHARACTER_GAITS = {"Hopper": "hop", "Waddles": "waddle", "Bolt": "march", "Ember": "sprint"}
CHARACTERS.update({name: name + "Controller" for name in CHARACTER_GAITS})
POWERUPS = {"powerup_spin": "PowerupSpin"}
