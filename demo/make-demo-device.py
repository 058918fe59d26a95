#!/usr/bin/env python3
"""Writes the demo device's files into demo/device. Run it again after changing the lists."""
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
DEVICE = os.path.join(HERE, "device")

WORDS = """
about above across action actually address after again against agree ahead airport almost
alone along already also although always among amount animal another answer anyone anything
appear apple area army around arrive article artist attack attention author available away
baby back ball bank base beautiful because become before begin behind believe best better
between beyond birthday black blue board body book born both bottle bottom brother brown
budget build building business busy call camera campaign cancel capital card care career
carry case catch cause center central century certain chair challenge chance change
character charge check child choice choose church city class clear close coach coffee cold
college color come common company compare computer concern condition consider contact
contain continue control cook corner cost could country couple course court cover create
credit culture current customer daughter dead deal dear decide deep defense degree describe
design detail develop device difference difficult dinner direction director discover discuss
doctor door down draw dream drive during each early east easy economy edge education effect
effort eight either election else employee energy enjoy enough enter entire environment
evening event every everybody everyone everything evidence exactly example expect experience
expert explain face fact family father fear feel field fight figure file fill film final
finally financial find fine finger finish fire first fish five floor focus follow food foot
force foreign forget form forward four free friend from front full fund future game garden
general girl give glass goal good government great green ground group grow growth guess
hair half hand happen happy hard have head health hear heart heat heavy help here herself
high himself history hold holiday home hope hospital hotel hour house however huge human
hundred husband idea image imagine impact important improve include increase indeed
information inside instead interest interview into issue itself join just keep kind kitchen
know land language large last late later laugh lawyer lead leader learn least leave left
legal less letter level life light like likely line list listen little live local long look
lose loss love machine magazine main maintain major make manage manager many market marriage
material matter maybe mean measure media medical meet meeting member memory mention message
method middle might military million mind minute miss mission model modern moment money
month more morning most mother mouth move movie much music must myself name nation natural
nature near nearly necessary need network never news newspaper next nice night none north
note nothing notice number occur offer office officer often once only onto open operation
option order other others outside over owner page pain painting paper parent part party
pass past patient pattern pay peace people perform perhaps period person phone picture piece
place plan plant play player please point police policy popular position positive possible
power practice prepare present president pressure pretty prevent price private probably
problem process produce product program project property protect prove provide public pull
purpose push quality question quickly quite race radio raise range rather reach read ready
real reality realize really reason receive recent recently record reduce reflect region
relate remain remember remove report represent require research resource respond rest result
return reveal rich right rise risk road rock role room rule safe same save scene school
science score screen season seat second section security seek seem sell send senior sense
series serious serve service seven several shake share shoot short should shoulder show side
sign significant similar simple simply since sing single sister site situation size skill
small smile social society soldier some somebody someone something sometimes song soon sort
sound source south space speak special specific speech spend sport spring staff stage stand
standard star start state statement station stay step still stock stop store story strategy
street strong structure student study stuff style subject success successful such suddenly
suffer suggest summer support sure surface system table take talk task teach teacher team
technology telephone television tell tend term test than thank that their them themselves
then theory there these they thing think third this those though thought thousand threat
three through throughout throw thus time today together tonight total tough toward town trade
traditional training travel treat treatment tree trial trip trouble true truth turn type
under understand unit until upon usually value various very victim view violence visit voice
vote wait walk wall want watch water weapon wear week weight well west western what whatever
when where whether which while white whole whom whose why wide wife will window wish with
within without woman wonder word work worker world worry would write writer wrong yard yeah
year young yourself
""".split()

CORRECTIONS = [
    ("teh", "the"), ("adn", "and"), ("taht", "that"), ("waht", "what"), ("wiht", "with"),
    ("recieve", "receive"), ("beleive", "believe"), ("freind", "friend"), ("wierd", "weird"),
    ("seperate", "separate"), ("definately", "definitely"), ("occured", "occurred"),
    ("untill", "until"), ("becuase", "because"), ("thier", "their"), ("alot", "a lot"),
    ("accross", "across"), ("goverment", "government"), ("tommorow", "tomorrow"),
    ("begining", "beginning"), ("calender", "calendar"), ("existance", "existence"),
    ("foriegn", "foreign"), ("happend", "happened"), ("independant", "independent"),
    ("knowlege", "knowledge"), ("neccessary", "necessary"), ("noticable", "noticeable"),
    ("occurence", "occurrence"), ("posession", "possession"), ("prefered", "preferred"),
    ("publically", "publicly"), ("realy", "really"), ("sieze", "seize"), ("succesful", "successful"),
    ("truely", "truly"), ("wich", "which"), ("youre", "you're"), ("dont", "don't"),
    ("cant", "can't"), ("wont", "won't"), ("im", "I'm"), ("ive", "I've"), ("i", "I"),
    ("btw", "by the way"), ("omw", "on my way"), ("asap", "as soon as possible"),
    ("thx", "thanks"), ("pls", "please"), ("hte", "the"), ("yuo", "you"), ("jsut", "just"),
    ("knwo", "know"), ("liek", "like"), ("ot", "to"), ("si", "is"), ("fo", "of"),
]


# Words with accented letters for Padlore's dictionary (its range reaches U+00FF).
ACCENTED = """
café naïve résumé déjà fiancée crème brûlée façade jalapeño piñata señor über müde schön
garçon élève coöperate rôle entrée protégé soufflé déjà-vu smörgåsbord fjörd ångström
""".split()

# Words a spell checker would not know, for Orthex's two custom dictionaries.
CUSTOM = """
Lexidock Keyweave Padlore Orthex Complora Rectina Glossly TouchPal PhonePad IntelliPad
smartphone stylus softkey bluetooth wifi synch inbox todo
""".split()
CARD = """
storagecard travelogue itinerary hostel souvenir
""".split()


def write(path, data):
    full = os.path.join(DEVICE, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)


def main():
    rng = random.Random(8222)
    words = sorted(set(WORDS), key=str.lower)
    records = bytearray()
    for word in words:
        # Common short words weigh more; a few stand out at the top of the range.
        weight = max(3, min(127, int(rng.gauss(40, 25)) + (30 if len(word) <= 5 else 0)))
        records += bytes([weight]) + word.encode("ascii") + b"\0"
    write("Windows/dyncompdict.dat", bytes(records))

    text = "\ufeff" + "".join(f"{o}\t{c}\r\n" for o, c in sorted(CORRECTIONS, key=lambda p: p[0].lower()))
    write("Windows/autocorrect.txt", text.encode("utf-16-le"))

    # Padlore: the marker file of the input method and its user dictionary, UTF-16LE with the
    # byte-order mark, one word and CR LF per line.
    write("Windows/IntelliPad.dll", b"MZ demo stand-in: Padlore only tests that this file exists\r\n")
    pad = sorted(set(rng.sample(words, 240) + ACCENTED), key=str.lower)
    write("Windows/IntelliPad.udb", b"\xff\xfe" + "".join(f"{w}\r\n" for w in pad).encode("utf-16-le"))

    # Keyweave: the first layout (UTF-16LE "word weight" LF), where registry.reg points, and the
    # second (ANSI words, CR LF), where registry-plain.reg points.
    touch = sorted(rng.sample(words, 120), key=str.lower)
    write("Program Files/TouchPal/Surfaces/english/user_dic.txt",
          b"\xff\xfe" + "".join(f"{w} {rng.randint(1, 9)}\n" for w in touch).encode("utf-16-le"))
    plain = sorted(rng.sample(words, 60), key=str.lower)
    write("Program Files/TouchPal/engdict_usr.txt", "".join(f"{w}\r\n" for w in plain).encode("ascii"))

    # Orthex: the custom dictionary registry.reg names, and the one on the storage card that
    # registry-plain.reg names.
    write("Windows/custom.dic", "".join(f"{w}\r\n" for w in sorted(CUSTOM, key=str.lower)).encode("cp1252"))
    write("Storage Card/custom.dic", "".join(f"{w}\r\n" for w in sorted(CARD, key=str.lower)).encode("cp1252"))

    write("device.profile", b"# The demo device: a 240 x 320 Pocket PC on Windows Mobile 5.0.\n"
          b"osVersion=5.1\nscreenWidth=240\nscreenHeight=320\ncodePage=1252\n")
    registry = (
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Apps\\CooTek Cooperation TouchPal]\r\n"
        "\"InstallDir\"=\"\\\\Program Files\\\\TouchPal\"\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Spell Check]\r\n"
        "\"User_Dict\"=\"\\\\Windows\\\\custom.dic\"\r\n"
    )
    write("registry.reg", b"\xff\xfe" + registry.encode("utf-16-le"))
    # The second TouchPal layout and the custom dictionary on the storage card: copy this file
    # over registry.reg of a device copy (see README).
    plain_registry = (
        "REGEDIT4\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Apps\\CooTek TouchPal]\r\n"
        "\"InstallDir\"=\"\\\\Program Files\\\\TouchPal\"\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Spell Check]\r\n"
        "\"User_Dict\"=\"\\\\Storage Card\\\\custom.dic\"\r\n"
    )
    with open(os.path.join(HERE, "registry-plain.reg"), "wb") as f:
        f.write(plain_registry.encode("ascii"))
    os.makedirs(os.path.join(DEVICE, "Temp"), exist_ok=True)
    write("Temp/.keep", b"")
    write("My Documents/.keep", b"")
    print(f"{len(words)} words, {len(CORRECTIONS)} corrections, {len(pad)} Phone Pad words, "
          f"{len(touch)} + {len(plain)} TouchPal words, {len(CUSTOM)} + {len(CARD)} custom words")


if __name__ == "__main__":
    main()
