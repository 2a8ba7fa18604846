; veltrm.tpl - the template every message written starts from.
;
; Lines starting with ";" are comments. A line "@end" ends the template.
;
; Section markers at the start of a line keep the line only for some
; messages; the marker itself is removed. A line may carry one marker of
; each group, the area kind first (e.g. "@net@quoted..."):
;   area kind:    @net @echo @local @news @email
;   writing kind: @new @reply (to the sender, not quoted) @quoted (to the
;                 sender, quoted) @comment (to the recipient, quoted)
;                 @forward @changed @moved (into another area)
; A line without a marker is always used.
;
; Tokens are replaced by values of the message (write @@ for a single @):
;   @cname @cfname @clname  your name, first name, last name
;   @caddr                  your address
;   @tname @tfname @tlname  the recipient's name, first name, last name
;   @taddr                  the recipient's address (netmail)
;   @subject @cdate @ctime  the subject, today's date and time
;   @cecho @cdesc           the area's tag and description
;   @oname @ofname @olname  the sender of the message answered
;   @oaddr @osubject        its sender's address and its subject
;   @odate @otime           its date and time
;   @oecho @odesc           its area's tag and description
;   @dname @dfname @dlname  the recipient of the message answered
;   @daddr                  that recipient's address
;   @origin @tagline        the origin and tagline chosen for this message
;   @longpid @pid @version  the tear-line text, program id and version
; Whole-line tokens: a line with @quote becomes the quoted text, a line with
; @message the forwarded message (the rest of such a line is dropped).
; @position marks the line where the cursor starts.
; A line with @tagline disappears when no tagline is chosen.
;
; More:
;   @include FILE         inserts FILE's lines as they are
;   @random FILE          a random line of FILE, with its tokens replaced
;   @just(@token side width 'c')
;                         the token's value in a field of width characters
;                         (at most 255) filled with c, from the left, or
;                         from the right when side is "right"
; File names may use the configured path replacements (MAPPATH).
@moved* Answering a message in @oecho (@odesc).
@moved
@changed* Changed by @cname (@caddr), @cdate @ctime.
@changed
@replyIn reply to a message of @odate @otime from @oname to @dname.
@reply
@quoted@odate @otime, @oname wrote to @dname:
@quoted
@comment@odate @otime, @oname wrote to @dname:
@comment
Hello @tfname,

@position
@quoted@quote
@quoted
@comment@quote
@comment

@forward* Forwarded from @oecho by @cname (@caddr).
@forward* Original from: @oname (@oaddr), @odate @otime.
@forward* Original to  : @dname.
@forward
@forward@message
@forward
Regards, @cfname

@tagline
@net--- @longpid
@echo--- @longpid
@local--- @longpid
@echo * Origin: @origin (@caddr)
